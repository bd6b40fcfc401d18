/*
 * Checks the decoder that turns a terminal's raw bytes into PC keys: one byte for a character in
 * code page 437, a zero byte and a scan code for other keys, an empty string for a key with no
 * code. Tables of byte strings and expected keys go through one helper that feeds each string
 * whole, cut in two and byte by byte, so that no result depends on how reads split. Feeding gives
 * keys once they are certain; a flush settles the rest, such as a lone Esc. Further tests cover
 * awaited terminal answers, then random and very long input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/keys/KeyDecoder.h"
#include "tests/support/CaseName.h"

namespace morrowg1::console {
namespace {

// ---- Helpers ----

// Sequences are built from pieces so that no hex escape swallows the byte after ESC.
const std::string kEsc = "\x1b";
std::string csi(std::string_view body) {
    return kEsc + "[" + std::string(body);
}
std::string ss3(std::string_view body) {
    return kEsc + "O" + std::string(body);
}

// Appended rather than "F" + std::to_string(...), which GCC 12 at -O3 takes
// for an overlapping copy (-Wrestrict).
std::string functionKeyName(int index) {
    std::string name = "F";
    name += std::to_string(index + 1);
    return name;
}

// Takes an int so that a letter, a control code and a code above 127 can all be written as they
// are; 130 is e acute in code page 437.
KeyString ch(int code) {
    return characterKey(static_cast<std::uint8_t>(code));
}
// A scan code becomes a key of two bytes, zero and the code: F1, 59, is 00 3B.
KeyString ext(int scanCode) {
    return extendedKey(static_cast<std::uint8_t>(scanCode));
}
// A key pressed that the PC has no code for: the poll that takes it finds no key.
const KeyString kNoKey{};

// A view without a copy, so the text must live until feed returns. A temporary string in the same
// call does.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// AtOnce means that the last byte already decides; OnFlush that more bytes could still change the
// meaning, as after a lone Esc, so the decoder holds them back.
enum class Settles { AtOnce, OnFlush };

struct DecodeCase {
    std::string name;
    std::string bytes;
    std::vector<KeyString> expected;
    Settles settles = Settles::AtOnce;
};

// The cuts are offsets in rising order: 2 and 5 in a string of 7 bytes give pieces of 2, 3 and 2
// bytes, all to the same decoder. The flush at the end has nothing to do for cases that settle at
// once, so both kinds can be compared here.
std::vector<KeyString> decodeInPieces(const DecodeCase& decodeCase,
                                      const std::vector<std::size_t>& cuts) {
    KeyDecoder decoder;
    std::vector<KeyString> keys;
    std::size_t start = 0;
    for (const std::size_t cut : cuts) {
        decoder.feed(bytesOf(std::string_view(decodeCase.bytes).substr(start, cut - start)), keys);
        start = cut;
    }
    decoder.feed(bytesOf(std::string_view(decodeCase.bytes).substr(start)), keys);
    decoder.flush(keys);
    return keys;
}

// One feed; then a cut at every position; then one byte at a time.
void expectDecodes(const DecodeCase& decodeCase) {
    SCOPED_TRACE(decodeCase.name);
    KeyDecoder decoder;
    std::vector<KeyString> keys;
    decoder.feed(bytesOf(decodeCase.bytes), keys);
    if (decodeCase.settles == Settles::AtOnce) {
        EXPECT_EQ(keys, decodeCase.expected);
        EXPECT_FALSE(decoder.pending());
    } else {
        EXPECT_TRUE(decoder.pending());
        decoder.flush(keys);
        EXPECT_EQ(keys, decodeCase.expected);
        EXPECT_FALSE(decoder.pending());
    }
    // Cuts at 0 and at the full size are left out, since they would repeat the single feed; a
    // string of one byte has none.
    for (std::size_t cut = 1; cut < decodeCase.bytes.size(); ++cut) {
        EXPECT_EQ(decodeInPieces(decodeCase, {cut}), decodeCase.expected) << "cut at " << cut;
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t cut = 1; cut < decodeCase.bytes.size(); ++cut) {
        everyByte.push_back(cut);
    }
    EXPECT_EQ(decodeInPieces(decodeCase, everyByte), decodeCase.expected) << "byte by byte";
}

void expectAllDecode(const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& decodeCase : cases) {
        expectDecodes(decodeCase);
    }
}

// ---- Character keys ----

TEST(KeyDecoderTest, CharacterBytesAreOneByteKeys) {
    // Backspace may come as DEL or as BS and both give 8. NUL gives scan code 3, since a zero byte
    // alone can't be a character key: it opens the two-byte keys. A string with a NUL needs its
    // length spelled out, or it would end there.
    expectAllDecode({
        {"letter", "a", {ch(97)}},
        {"two letters", "Hi", {ch('H'), ch('i')}},
        {"Enter", "\r", {ch(13)}},
        {"Tab", "\t", {ch(9)}},
        {"Ctrl+A", "\x01", {ch(1)}},
        {"Ctrl+C is an ordinary key", "\x03", {ch(3)}},
        {"Ctrl+Z", "\x1a", {ch(26)}},
        {"Ctrl+backslash", "\x1c", {ch(28)}},
        {"Backspace as DEL", "\x7f", {ch(8)}},
        {"Backspace as BS", "\x08", {ch(8)}},
        {"Ctrl+2 sends NUL", std::string(1, '\0'), {ext(3)}},
        {"NUL between letters", std::string("a\0b", 3), {ch('a'), ext(3), ch('b')}},
    });
}

TEST(KeyDecoderTest, Utf8BecomesCodePage437) {
    // Valid UTF-8 gives one key, or an empty one where the code page has no such character. Bytes
    // that can't form a character are handed on one by one as their own codes, and the byte that
    // broke the sequence is read afresh: E2 96 C3 A9 gives 226, 150 and then 130. A lead byte at
    // the end has to wait for its successors, hence OnFlush.
    expectAllDecode({
        {"e acute", "\xc3\xa9", {ch(130)}},
        {"pound sign", "\xc2\xa3", {ch(156)}},
        {"light shade", "\xe2\x96\x91", {ch(176)}},
        {"no-break space", "\xc2\xa0", {ch(255)}},
        {"euro sign has no code",
         "\xe2\x82\xac"
         "a",
         {kNoKey, ch('a')}},
        {"emoji has no code",
         "\xf0\x9f\x98\x80"
         "a",
         {kNoKey, ch('a')}},
        {"lone continuation byte", "\x80", {ch(0x80)}},
        {"invalid lead byte", "\xff", {ch(0xFF)}},
        {"lead then ASCII",
         "\xc3"
         "a",
         {ch(0xC3), ch('a')}},
        {"lead then Esc key", "\xc3\x1b", {ch(0xC3), ch(27)}, Settles::OnFlush},
        {"overlong two bytes", "\xc0\x80", {ch(0xC0), ch(0x80)}},
        {"overlong three bytes", "\xe0\x80\x80", {ch(0xE0), ch(0x80), ch(0x80)}},
        {"surrogate", "\xed\xa0\x80", {ch(0xED), ch(0xA0), ch(0x80)}},
        {"above U+10FFFF", "\xf4\x90\x80\x80", {ch(0xF4), ch(0x90), ch(0x80), ch(0x80)}},
        {"cut short then valid", "\xe2\x96\xc3\xa9", {ch(0xE2), ch(0x96), ch(130)}},
        {"cut short at the end", "\xe2\x96", {ch(0xE2), ch(0x96)}, Settles::OnFlush},
        {"8-bit Alt+a without UTF-8", "\xe1", {ch(0xE1)}, Settles::OnFlush},
    });
}

// ---- Function and editing keys, family by family ----

// F1..F12 as the BIOS reports them, plain and with each modifier.
constexpr int kFunctionPlain[12] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134};
// F1 to F10 run on from 84, 94 and 104, but F11 and F12 have codes of their own, 135 to 140, so
// the tables are written out instead of computed.
constexpr int kFunctionShift[12] = {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136};
constexpr int kFunctionCtrl[12] = {94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 137, 138};
constexpr int kFunctionAlt[12] = {104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 139, 140};
constexpr std::string_view kXtermFunctionLetters = "PQRS";
// The numbers skip 16 and 22, so an index can't be turned into a number by adding.
constexpr int kFunctionTildeNumbers[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

// The first four keys end in a letter, the others in a tilde: F1 is ESC O P, Ctrl+F1 is ESC [1;5P
// and Shift+F5 is ESC [15;2~.
std::string xtermFunctionKey(int index, int modifier) {
    if (index < 4) {
        if (modifier == 1) {
            return ss3(std::string(1, kXtermFunctionLetters[index]));
        }
        return csi("1;" + std::to_string(modifier) + kXtermFunctionLetters[index]);
    }
    const std::string number = std::to_string(kFunctionTildeNumbers[index]);
    return csi(modifier == 1 ? number + "~" : number + ";" + std::to_string(modifier) + "~");
}

TEST(KeyDecoderTest, XtermFunctionKeysWithEachModifier) {
    struct ModifierColumn {
        std::string name;
        int parameter;
        const int* codes;
    };
    // The parameter is 1 plus the sum of Shift 1, Alt 2, Ctrl 4 and Meta 8, so 6 is Ctrl+Shift and
    // 8 all three. As a PC key has one code, Alt wins over Ctrl and Ctrl over Shift.
    const ModifierColumn columns[] = {
        {"plain", 1, kFunctionPlain},
        {"Shift", 2, kFunctionShift},
        {"Alt", 3, kFunctionAlt},
        {"Ctrl", 5, kFunctionCtrl},
        {"Shift+Alt", 4, kFunctionAlt},
        {"Ctrl+Shift", 6, kFunctionCtrl},
        {"Ctrl+Alt", 7, kFunctionAlt},
        {"all three", 8, kFunctionAlt},
        {"Meta counts as Alt", 9, kFunctionAlt},
    };
    std::vector<DecodeCase> cases;
    for (const ModifierColumn& column : columns) {
        for (int index = 0; index < 12; ++index) {
            cases.push_back({column.name + " F" + std::to_string(index + 1),
                             xtermFunctionKey(index, column.parameter),
                             {ext(column.codes[index])}});
        }
    }
    expectAllDecode(cases);
}

TEST(KeyDecoderTest, RxvtFunctionKeysWithEndingsAndEscapePrefix) {
    std::vector<DecodeCase> cases;
    for (int index = 0; index < 12; ++index) {
        const std::string number = std::to_string(kFunctionTildeNumbers[index]);
        const std::string name = functionKeyName(index);
        // The ending carries the modifier instead of a parameter: ~ for none, ^ for Ctrl, $ for
        // Shift and @ for both; an Esc in front adds Alt.
        cases.push_back({name, csi(number + "~"), {ext(kFunctionPlain[index])}});
        cases.push_back({"Ctrl+" + name, csi(number + "^"), {ext(kFunctionCtrl[index])}});
        cases.push_back({"Alt+" + name, kEsc + csi(number + "~"), {ext(kFunctionAlt[index])}});
    }
    // rxvt numbers Shift+F1..F10 on from 23, so Shift+F1 and Shift+F2 read as F11 and F12.
    const std::string shiftedNumbers[] = {"25", "26", "28", "29", "31", "32", "33", "34"};
    for (int index = 2; index < 10; ++index) {
        const std::string number = shiftedNumbers[index - 2];
        const std::string name = functionKeyName(index);
        cases.push_back({"Shift+" + name, csi(number + "~"), {ext(kFunctionShift[index])}});
        cases.push_back(
            {"Ctrl+Shift+" + name + " is Ctrl", csi(number + "^"), {ext(kFunctionCtrl[index])}});
        cases.push_back({"Alt+Shift+" + name + " is Alt",
                         kEsc + csi(number + "~"),
                         {ext(kFunctionAlt[index])}});
    }
    cases.push_back({"Shift+F11", csi("23$"), {ext(135)}});
    cases.push_back({"Shift+F12", csi("24$"), {ext(136)}});
    cases.push_back({"Ctrl+Shift+F11 is Ctrl", csi("23@"), {ext(137)}});
    cases.push_back({"Alt+F1 in SS3 form", kEsc + ss3("P"), {ext(104)}});
    expectAllDecode(cases);
}

TEST(KeyDecoderTest, LinuxConsoleKeys) {
    // F1 to F5 come as ESC [ [ and a letter. An unknown letter there is swallowed with the rest,
    // but a control byte such as Ctrl+C breaks the sequence off and still counts as a key. The
    // numbers 25 and 34 mean the same as in rxvt: Shift+F3 and Shift+F10.
    expectAllDecode({
        {"F1", csi("[A"), {ext(59)}},
        {"F2", csi("[B"), {ext(60)}},
        {"F3", csi("[C"), {ext(61)}},
        {"F4", csi("[D"), {ext(62)}},
        {"F5", csi("[E"), {ext(63)}},
        {"Esc-prefixed F1 is Alt+F1", kEsc + csi("[A"), {ext(104)}},
        {"unknown letter after CSI [", csi("[F") + "x", {ch('x')}},
        {"CSI [ cut by a key", csi("[") + "\x03", {ch(3)}},
        {"Shift+F3", csi("25~"), {ext(86)}},
        {"Shift+F10", csi("34~"), {ext(93)}},
        {"Home as Find", csi("1~"), {ext(71)}},
        {"End as Select", csi("4~"), {ext(79)}},
        {"keypad 5", csi("G") + "x", {ch('x')}},
    });
}

// Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del.
struct EditingKey {
    std::string name;
    std::string xtermFinal;  // "H" for CSI 1;m H, "5~" for CSI 5;m ~
    int plain;
    std::optional<int> ctrl;
};

const EditingKey kEditingKeys[] = {
    {"Home", "H", 71, 119},          {"Up", "A", 72, std::nullopt}, {"PgUp", "5~", 73, 132},
    {"Left", "D", 75, 115},          {"Right", "C", 77, 116},       {"End", "F", 79, 117},
    {"Down", "B", 80, std::nullopt}, {"PgDn", "6~", 81, 118},       {"Ins", "2~", 82, std::nullopt},
    {"Del", "3~", 83, std::nullopt},
};

std::string xtermEditingKey(const EditingKey& key, int modifier) {
    // Two characters mean a number and a tilde. With Ctrl, modifier 5, H becomes ESC [1;5H and 5~
    // becomes ESC [5;5~.
    const bool tilde = key.xtermFinal.size() == 2;
    if (modifier == 1) {
        return csi(key.xtermFinal);
    }
    const std::string number = tilde ? key.xtermFinal.substr(0, 1) : "1";
    const std::string final = tilde ? "~" : key.xtermFinal;
    return csi(number + ";" + std::to_string(modifier) + final);
}

// A key without a code still gives one entry, an empty one, so that the press itself is not lost.
std::vector<KeyString> keysOf(std::optional<int> scanCode) {
    return scanCode ? std::vector<KeyString>{ext(*scanCode)} : std::vector<KeyString>{kNoKey};
}

TEST(KeyDecoderTest, XtermEditingKeysWithEachModifier) {
    std::vector<DecodeCase> cases;
    // Shift changes nothing on these keys, so 2 gives the plain code and 6 the one for Ctrl. Alt
    // has no code with any of them, whether it comes as modifier 3 or 7 or as an Esc in front.
    for (const EditingKey& key : kEditingKeys) {
        cases.push_back({key.name, xtermEditingKey(key, 1), {ext(key.plain)}});
        cases.push_back(
            {"Shift+" + key.name + " is plain", xtermEditingKey(key, 2), {ext(key.plain)}});
        cases.push_back({"Ctrl+" + key.name, xtermEditingKey(key, 5), keysOf(key.ctrl)});
        cases.push_back({"Ctrl+Shift+" + key.name, xtermEditingKey(key, 6), keysOf(key.ctrl)});
        cases.push_back({"Alt+" + key.name + " has no code", xtermEditingKey(key, 3), {kNoKey}});
        cases.push_back(
            {"Ctrl+Alt+" + key.name + " has no code", xtermEditingKey(key, 7), {kNoKey}});
        cases.push_back({"Esc-prefixed " + key.name + " has no code",
                         kEsc + xtermEditingKey(key, 1),
                         {kNoKey}});
    }
    expectAllDecode(cases);
}

TEST(KeyDecoderTest, OtherCursorKeyForms) {
    // The same letter means different things by its introducer and case: ESC [ a is Shift+Up,
    // which reads as Up, while ESC O a is Ctrl+Up, which has no code. Home and End each have
    // several numbers, 1 or 7 and 4 or 8, depending on the terminal.
    expectAllDecode({
        {"application Up", ss3("A"), {ext(72)}},
        {"application Down", ss3("B"), {ext(80)}},
        {"application Right", ss3("C"), {ext(77)}},
        {"application Left", ss3("D"), {ext(75)}},
        {"application Home", ss3("H"), {ext(71)}},
        {"application End", ss3("F"), {ext(79)}},
        {"tmux Home", csi("1~"), {ext(71)}},
        {"tmux End", csi("4~"), {ext(79)}},
        {"rxvt Home", csi("7~"), {ext(71)}},
        {"rxvt End", csi("8~"), {ext(79)}},
        {"rxvt Shift+Home", csi("7$"), {ext(71)}},
        {"rxvt Shift+Ins", csi("2$"), {ext(82)}},
        {"rxvt Ctrl+Home", csi("7^"), {ext(119)}},
        {"rxvt Ctrl+End", csi("8^"), {ext(117)}},
        {"rxvt Ctrl+PgUp", csi("5^"), {ext(132)}},
        {"rxvt Ctrl+PgDn", csi("6^"), {ext(118)}},
        {"rxvt Ctrl+Del has no code", csi("3^"), {kNoKey}},
        {"rxvt Shift+Up", csi("a"), {ext(72)}},
        {"rxvt Shift+Down", csi("b"), {ext(80)}},
        {"rxvt Shift+Right", csi("c"), {ext(77)}},
        {"rxvt Shift+Left", csi("d"), {ext(75)}},
        {"rxvt Ctrl+Up has no code", ss3("a"), {kNoKey}},
        {"rxvt Ctrl+Down has no code", ss3("b"), {kNoKey}},
        {"rxvt Ctrl+Right", ss3("c"), {ext(116)}},
        {"rxvt Ctrl+Left", ss3("d"), {ext(115)}},
        {"rxvt Alt+Left has no code", kEsc + csi("D"), {kNoKey}},
        {"Shift+Tab", csi("Z"), {ext(15)}},
        {"Alt+Shift+Tab has no code", kEsc + csi("Z"), {kNoKey}},
        {"old modifier form in SS3", ss3("2P"), {ext(84)}},
        {"modifier 1 means none", csi("1;1A"), {ext(72)}},
    });
}

TEST(KeyDecoderTest, ApplicationKeypadGivesItsCharacters) {
    // Apart from equals, each final byte is the character's code plus 64: p is 112, and 112 - 64 =
    // 48 is the digit 0; M is 77 and gives 13, Enter.
    expectAllDecode({
        {"keypad Enter", ss3("M"), {ch(13)}},
        {"keypad slash", ss3("o"), {ch(47)}},
        {"keypad star", ss3("j"), {ch('*')}},
        {"keypad plus", ss3("k"), {ch('+')}},
        {"keypad comma", ss3("l"), {ch(',')}},
        {"keypad minus", ss3("m"), {ch('-')}},
        {"keypad point", ss3("n"), {ch('.')}},
        {"keypad 0", ss3("p"), {ch('0')}},
        {"keypad 5", ss3("u"), {ch('5')}},
        {"keypad 9", ss3("y"), {ch('9')}},
        {"keypad equals", ss3("X"), {ch('=')}},
    });
}

// ---- Esc: as a key, and as Alt ----

TEST(KeyDecoderTest, EscapeBeforeACharacterIsAlt) {
    // The scan codes follow the key's place on the keyboard, so case doesn't matter: Q is 16, A
    // 30, Z 44. O, P and ] also open longer sequences. O and P wait for the next byte or a flush,
    // and become Alt keys when what follows can't belong to a sequence; ] gives no key here, not
    // even an empty one, and the x after it survives.
    expectAllDecode({
        {"Alt+Q", kEsc + "q", {ext(16)}},
        {"Alt+P lower case", kEsc + "p", {ext(25)}},
        {"Alt+A", kEsc + "a", {ext(30)}},
        {"Alt+L upper case", kEsc + "L", {ext(38)}},
        {"Alt+Z", kEsc + "z", {ext(44)}},
        {"Alt+M", kEsc + "M", {ext(50)}},
        {"Alt+1", kEsc + "1", {ext(120)}},
        {"Alt+9", kEsc + "9", {ext(128)}},
        {"Alt+0", kEsc + "0", {ext(129)}},
        {"Alt+minus", kEsc + "-", {ext(130)}},
        {"Alt+equals", kEsc + "=", {ext(131)}},
        {"Alt+O alone", kEsc + "O", {ext(24)}, Settles::OnFlush},
        {"Alt+O then Ctrl+C", kEsc + "O\x03", {ext(24), ch(3)}},
        {"Alt+P alone", kEsc + "P", {ext(25)}, Settles::OnFlush},
        {"Alt+P then a letter", kEsc + "Pa", {ext(25), ch('a')}},
        {"Alt+exclamation has no code", kEsc + "!x", {kNoKey, ch('x')}},
        {"Alt+space has no code", kEsc + " x", {kNoKey, ch('x')}},
        {"Alt+right bracket has no code", kEsc + "]x", {ch('x')}},
    });
}

TEST(KeyDecoderTest, LoneEscapeWaitsForFlushUnlessTheNextByteDecides) {
    // Esc may be a key, Alt or the start of a sequence, and what follows settles it: before a
    // control byte or a UTF-8 character it is a key of its own. Two in a row stay open, as the
    // second may begin a sequence that the first modifies. Unfinished sequences are dropped at the
    // flush instead of coming out as typed characters, but an Esc pressed before one is kept.
    expectAllDecode({
        {"lone Esc", kEsc, {ch(27)}, Settles::OnFlush},
        {"letter then Esc", "a" + kEsc, {ch('a'), ch(27)}, Settles::OnFlush},
        {"Esc Esc", kEsc + kEsc, {ch(27), ch(27)}, Settles::OnFlush},
        {"three Esc", kEsc + kEsc + kEsc, {ch(27), ch(27), ch(27)}, Settles::OnFlush},
        {"Esc then Ctrl+C", kEsc + "\x03", {ch(27), ch(3)}},
        {"Esc then Enter", kEsc + "\r", {ch(27), ch(13)}},
        {"Esc then Backspace", kEsc + "\x7f", {ch(27), ch(8)}},
        {"Esc then Ctrl+2", kEsc + std::string(1, '\0'), {ch(27), ext(3)}},
        {"Esc then e acute", kEsc + "\xc3\xa9", {ch(27), ch(130)}},
        {"Esc then Alt+Q", kEsc + kEsc + "q", {ch(27), ext(16)}},
        {"Esc then Alt+O", kEsc + kEsc + "O", {ch(27), ext(24)}, Settles::OnFlush},
        {"Esc then F1", kEsc + kEsc + "\x03" + ss3("P"), {ch(27), ch(27), ch(3), ext(59)}},
        {"half CSI dropped", csi(""), {}, Settles::OnFlush},
        {"half CSI with parameters dropped", csi("1;"), {}, Settles::OnFlush},
        {"half SS3 with parameters dropped", ss3("5"), {}, Settles::OnFlush},
        {"Esc before a half CSI", kEsc + csi(""), {ch(27)}, Settles::OnFlush},
        {"half CSI cut by Ctrl+C", csi("1;") + "\x03", {ch(3)}},
        {"Esc before a cut CSI", kEsc + csi("1") + "\x03", {ch(27), ch(3)}},
        {"half CSI cut by a new one", csi("1") + csi("A"), {ext(72)}},
        {"Esc before an unknown sequence", kEsc + csi("I"), {ch(27)}},
    });
}

TEST(KeyDecoderTest, CompleteSequencesNeedNoFlush) {
    KeyDecoder decoder;
    std::vector<KeyString> keys;
    decoder.feed(bytesOf(csi("A") + ss3("P") + csi("15;2~")), keys);
    EXPECT_EQ(keys, (std::vector<KeyString>{ext(72), ext(59), ext(88)}));
    EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoderTest, FlushWithNothingPendingAddsNothing) {
    KeyDecoder decoder;
    std::vector<KeyString> keys;
    decoder.feed(bytesOf("a"), keys);
    decoder.flush(keys);
    decoder.flush(keys);
    EXPECT_EQ(keys, (std::vector<KeyString>{ch('a')}));
}

// ---- What is not a key ----

TEST(KeyDecoderTest, SequencesWithoutAKeyAreDiscardedWhole) {
    const std::vector<std::pair<std::string, std::string>> sequences = {
        {"unknown final", csi("99z")},
        {"kitty CSI u", csi("97;5u")},
        {"modifyOtherKeys", csi("27;5;99~")},
        {"unknown tilde number", csi("16~")},
        {"bracketed paste start", csi("200~")},
        {"SGR mouse press", csi("<0;10;20M")},
        {"SGR mouse release", csi("<0;10;20m")},
        {"X10 mouse", csi("M") + " !!"},
        {"focus in", csi("I")},
        {"focus out", csi("O")},
        {"DA1 answer", csi("?62;22c")},
        {"DECRQM answer", csi("?2026;2$y")},
        {"late cursor report", csi("24;80R")},
        {"too many parameters", csi("1;2;3;4;5A")},
        {"sub-parameters", csi("1:2A")},
        {"intermediate byte", csi("1 A")},
        {"unknown SS3", ss3("Z")},
        {"OSC ended by BEL", kEsc + "]11;rgb:0000/0000/0000\x07"},
        {"OSC ended by ST", kEsc + "]4;1;rgb:aa/00/00" + kEsc + "\\"},
        {"DCS answer", kEsc + "P1$r0m" + kEsc + "\\"},
        {"DCS version answer", kEsc + "P>|xterm(388)" + kEsc + "\\"},
    };
    std::vector<DecodeCase> cases;
    for (const auto& [name, bytes] : sequences) {
        // The x after the sequence shows that it ended at its exact last byte: one byte too few
        // would leave an extra key, one too many would lose the x. The second case does the same
        // with an Esc directly behind.
        cases.push_back({name, bytes + "x", {ch('x')}});
        cases.push_back({name + " between keys", "a" + bytes + csi("A"), {ch('a'), ext(72)}});
    }
    expectAllDecode(cases);
}

TEST(KeyDecoderTest, StringCutShortByEscapeStartsANewSequence) {
    // Inside such a string an Esc followed by a backslash is its end. An Esc followed by [ drops
    // the string and starts afresh, so the bytes of Up aren't lost in it.
    expectAllDecode({
        {"OSC then Up", kEsc + "]11;rgb" + csi("A"), {ext(72)}},
        {"unterminated OSC dropped on flush", kEsc + "]11;rgb", {}, Settles::OnFlush},
        {"unterminated DCS dropped on flush", kEsc + "P1$r", {}, Settles::OnFlush},
    });
}

// ---- Cursor position reports ----

std::vector<KeyString> feedAll(KeyDecoder& decoder, const std::string& bytes) {
    // There is no flush, so an unfinished sequence stays in the decoder and the next call goes on
    // with it.
    std::vector<KeyString> keys;
    decoder.feed(bytesOf(bytes), keys);
    return keys;
}

TEST(KeyDecoderTest, CursorReportIsTakenOnlyWhileAwaited) {
    KeyDecoder decoder;
    // ESC [1;2R has two readings: Shift+F3, as R is the letter of F3 and 2 means Shift, or a
    // cursor report for row 1, column 2. Nothing in the bytes tells them apart, so the decoder
    // goes by whether a report was asked for.
    EXPECT_EQ(feedAll(decoder, csi("1;2R")), (std::vector<KeyString>{ext(86)}));
    EXPECT_EQ(decoder.takeCursorReport(), std::nullopt);

    decoder.expectCursorReport();
    EXPECT_TRUE(decoder.awaitingCursorReport());
    EXPECT_EQ(feedAll(decoder, csi("1;2R")), std::vector<KeyString>{});
    EXPECT_FALSE(decoder.awaitingCursorReport());
    EXPECT_EQ(decoder.takeCursorReport(), (CursorReport{1, 2}));
    EXPECT_EQ(decoder.takeCursorReport(), std::nullopt);

    EXPECT_EQ(feedAll(decoder, csi("1;2R")), (std::vector<KeyString>{ext(86)}));
}

TEST(KeyDecoderTest, KeysAroundACursorReportStayKeys) {
    std::string bytes = "a";
    // The first report, 24;80, meets the request; the 1;2 behind it finds none open and must be
    // Shift+F3.
    bytes += csi("A") + csi("24;80R") + csi("1;2R") + "b";
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        KeyDecoder decoder;
        decoder.expectCursorReport();
        std::vector<KeyString> keys = feedAll(decoder, bytes.substr(0, cut));
        const std::vector<KeyString> rest = feedAll(decoder, bytes.substr(cut));
        keys.insert(keys.end(), rest.begin(), rest.end());
        EXPECT_EQ(keys, (std::vector<KeyString>{ch('a'), ext(72), ext(86), ch('b')}));
        EXPECT_EQ(decoder.takeCursorReport(), (CursorReport{24, 80}));
    }
}

TEST(KeyDecoderTest, OtherKeysLeaveTheCursorReportAwaited) {
    KeyDecoder decoder;
    decoder.expectCursorReport();
    // The first has a report's parameters but another letter, the second the letter but no
    // parameters and another introducer, so neither may use up the request.
    EXPECT_EQ(feedAll(decoder, csi("1;2A") + ss3("R")), (std::vector<KeyString>{ext(72), ext(61)}));
    EXPECT_TRUE(decoder.awaitingCursorReport());
    EXPECT_EQ(decoder.takeCursorReport(), std::nullopt);
}

TEST(KeyDecoderTest, EscapeJustBeforeACursorReportIsAKey) {
    KeyDecoder decoder;
    decoder.expectCursorReport();
    // An Esc in front of a key sequence adds Alt; a report isn't a key, so here the Esc must be a
    // keypress of its own and not be lost.
    EXPECT_EQ(feedAll(decoder, kEsc + csi("5;10R")), (std::vector<KeyString>{ch(27)}));
    EXPECT_EQ(decoder.takeCursorReport(), (CursorReport{5, 10}));
}

// ---- Answers to a batch of start-up queries ----

TEST(KeyDecoderTest, AnswersUntilTheDeviceAttributesAreKeptApartFromKeys) {
    KeyDecoder decoder;
    // Two cursor reports may be taken; the batch itself ends with the device attributes, ESC
    // [?1;2c, not with the last report.
    decoder.expectAnswers(2);
    const std::string answers = "a" + csi("5;14R") + csi("?2026;2$y") + "b" +
                                "\x1bP1$r0;48:2::1:2:3m\x1b\\" + csi("25;3R") + csi("?1;2c");
    // Split anywhere, as reads split them.
    std::vector<KeyString> keys = feedAll(decoder, answers.substr(0, 7));
    // The first piece stops just before the R of the first report, after its 5;14, so the
    // half-read report has to survive the split.
    const std::vector<KeyString> rest = feedAll(decoder, answers.substr(7));
    keys.insert(keys.end(), rest.begin(), rest.end());
    EXPECT_EQ(keys, (std::vector<KeyString>{ch('a'), ch('b')}));
    EXPECT_FALSE(decoder.awaitingAnswers());
    const std::vector<TerminalAnswer> taken = decoder.takeAnswers();
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken[0].cursor, (CursorReport{5, 14}));
    // The text leaves out the final byte, here y, and for a control string the ESC P in front and
    // the terminator.
    EXPECT_EQ(taken[1].text(), "?2026;2$");
    EXPECT_EQ(taken[2].kind, TerminalAnswer::Kind::ControlString);
    EXPECT_EQ(taken[2].text(), "1$r0;48:2::1:2:3m");
    EXPECT_EQ(taken[3].cursor, (CursorReport{25, 3}));
    EXPECT_EQ(taken[4].kind, TerminalAnswer::Kind::DeviceAttributes);
    EXPECT_EQ(taken[4].text(), "?1;2");
    EXPECT_TRUE(decoder.takeAnswers().empty());
    // After the batch Shift+F3 is a key again, and an answer is not kept.
    EXPECT_EQ(feedAll(decoder, csi("1;2R") + csi("?1;2c")), (std::vector<KeyString>{ext(86)}));
    EXPECT_TRUE(decoder.takeAnswers().empty());
}

TEST(KeyDecoderTest, OnlyTheCursorReportsAskedForAreAnswers) {
    KeyDecoder decoder;
    decoder.expectAnswers(1);
    EXPECT_EQ(feedAll(decoder, csi("5;14R") + csi("1;2R")), (std::vector<KeyString>{ext(86)}));
    EXPECT_TRUE(decoder.awaitingAnswers()) << "no DA1 yet";
}

TEST(KeyDecoderTest, AFloodOfAnswersKeepsItsRoomAndLosesNoKey) {
    KeyDecoder decoder;
    decoder.expectAnswers(0);
    std::string flood;
    for (int answer = 0; answer < 100; ++answer) {
        flood += "\x1bP1$r" + std::string(200, 'x') + "\x1b\\k";
    }
    EXPECT_EQ(feedAll(decoder, flood + csi("?1;2c")).size(), 100u);
    const std::vector<TerminalAnswer> taken = decoder.takeAnswers();
    EXPECT_LE(taken.size(), 8u);
    for (const TerminalAnswer& answer : taken) {
        // Each string held 3 + 200 = 203 bytes, so its text is cut at the limit. At most eight
        // answers are kept, while all 100 k keys come through.
        EXPECT_EQ(answer.text().size(), TerminalAnswer::kMaxTextBytes);
    }
}

// ---- Robustness ----

static_assert(std::is_trivially_copyable_v<KeyDecoder>,
              "the decoder's state is a fixed size, whatever it is fed");

bool isScanCodeFromTheTable(int code) {
    static const std::set<int> codes = [] {
        std::set<int> table = {3, 15, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
        // Alt with the three letter rows, F1 to F10, and then a wide range for the modified
        // function keys, the Ctrl and Alt combinations, F11 and F12.
        const std::pair<int, int> ranges[] = {{16, 25}, {30, 38}, {44, 50}, {59, 68}, {84, 140}};
        for (const auto& [first, last] : ranges) {
            for (int inRange = first; inRange <= last; ++inRange) {
                table.insert(inRange);
            }
        }
        return table;
    }();
    return codes.contains(code);
}

void expectWellFormed(const std::vector<KeyString>& keys) {
    for (const KeyString& key : keys) {
        if (key.empty()) {
            continue;  // a key without a code
        }
        if (key.size() == 1) {
            // A single zero byte would look like the first half of a two-byte key.
            EXPECT_NE(key[0], '\0');
        } else {
            ASSERT_EQ(key.size(), 2u);
            EXPECT_EQ(key[0], '\0');
            EXPECT_TRUE(isScanCodeFromTheTable(static_cast<std::uint8_t>(key[1])))
                << static_cast<int>(static_cast<std::uint8_t>(key[1]));
        }
    }
}

void expectDecodesFreshAfterFlush(KeyDecoder& decoder) {
    std::vector<KeyString> keys;
    decoder.flush(keys);
    expectWellFormed(keys);
    EXPECT_FALSE(decoder.pending());
    // A letter and a sequence, both of which could come out wrong if the flush had left anything
    // of the old input.
    std::string typed = "q";
    typed += csi("A");
    EXPECT_EQ(feedAll(decoder, typed), (std::vector<KeyString>{ch('q'), ext(72)}));
}

TEST(KeyDecoderTest, RandomBytesGiveOnlyWellFormedKeys) {
    // Mostly the bytes that sequences are made of, so that the broken ones are near misses.
    const std::string alphabet = kEsc + kEsc + kEsc +
                                 "[[OOP]\\\x07;;0123456789~$^@<?:ABCDHFPQRSZMabcdjoxu \x03\x7f" +
                                 std::string(1, '\0') + "\x80\xc3\xa9\xe2\x96\xf0\xff";
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> length(1, 48);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int round = 0; round < 3000; ++round) {
        // One decoder takes all four chunks of a round, so that a sequence begun in one can go on
        // in the next.
        KeyDecoder decoder;
        for (int chunk = 0; chunk < 4; ++chunk) {
            std::string bytes;
            for (int index = length(random); index > 0; --index) {
                bytes += percent(random) < 10 ? static_cast<char>(anyByte(random))
                                              : alphabet[pick(random)];
            }
            if (percent(random) < 20) {
                decoder.expectCursorReport();
            }
            expectWellFormed(feedAll(decoder, bytes));
            if (const std::optional<CursorReport> report = decoder.takeCursorReport()) {
                // Terminals count from 1, so a report with a zero number must not get through.
                EXPECT_GE(report->row, 1);
                EXPECT_GE(report->column, 1);
            }
        }
        expectDecodesFreshAfterFlush(decoder);
        if (HasFailure()) {
            return;
        }
    }
}

TEST(KeyDecoderTest, OverlongSequencesAreSwallowedToTheirFinalByte) {
    // The decoder's state has a fixed size, so input of this length can't just be collected; it
    // has to be passed over while its end is still found.
    const std::string huge(200000, '1');
    const std::string manySeparators(200000, ';');
    const std::vector<DecodeCase> cases = {
        {"long CSI parameters", csi(huge + "A") + "x", {ch('x')}},
        {"long CSI separators", csi(manySeparators + "~") + "x", {ch('x')}},
        {"long CSI with a valid tail", csi(huge + ";2R") + "x", {ch('x')}},
        {"long rxvt ending", csi(huge + "$") + "x", {ch('x')}},
        {"long SS3 parameters", ss3(huge + "P") + "x", {ch('x')}},
        {"long OSC", kEsc + "]" + huge + "\x07x", {ch('x')}},
        {"long DCS", kEsc + "P" + huge + kEsc + "\\x", {ch('x')}},
    };
    for (const DecodeCase& decodeCase : cases) {
        SCOPED_TRACE(decodeCase.name);
        KeyDecoder decoder;
        // A report is awaited so that the case ending in ;2R gets its chance to be mistaken for
        // one: its first number is far too large, and it must not be taken.
        decoder.expectCursorReport();
        EXPECT_EQ(feedAll(decoder, decodeCase.bytes), decodeCase.expected);
        EXPECT_FALSE(decoder.pending());
        EXPECT_EQ(decoder.takeCursorReport(), std::nullopt);
    }
}

TEST(KeyDecoderTest, UnfinishedLongSequencesSettleOnFlush) {
    const std::string huge(200000, '7');
    for (const std::string& bytes : {csi(huge), ss3(huge), kEsc + "]" + huge, kEsc + "P" + huge}) {
        KeyDecoder decoder;
        EXPECT_EQ(feedAll(decoder, bytes), std::vector<KeyString>{});
        // Nothing may come out yet, as the final byte could still arrive; the flush then drops it
        // all.
        EXPECT_TRUE(decoder.pending());
        expectDecodesFreshAfterFlush(decoder);
    }
}

TEST(KeyDecoderTest, StrayContinuationBytesAreEachTheirOwnKey) {
    KeyDecoder decoder;
    // The byte 80 can't begin a UTF-8 character, so none of them waits for another: 1000 in, 1000
    // keys out.
    const std::vector<KeyString> keys = feedAll(decoder, std::string(1000, '\x80'));
    EXPECT_EQ(keys, std::vector<KeyString>(1000, ch(0x80)));
    EXPECT_FALSE(decoder.pending());
}

// The text a window or a browser hands on as typed, character by character.
struct TextCase {
    const char* name;
    std::string_view utf8;
    // One entry for each character, empty where the code page has none, as for the euro sign. E
    // acute is 82 hex, the same 130 as in the tables above.
    std::vector<KeyString> keys;
};

class TypedTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TypedTextTest, EachCharacterIsItsCodePage437Key) {
    EXPECT_EQ(keysOfText(GetParam().utf8), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedTextTest,
    ::testing::Values(TextCase{"Letter", "a", {"a"}}, TextCase{"Capital", "A", {"A"}},
                      TextCase{"Space", " ", {" "}}, TextCase{"KeypadDivide", "/", {"/"}},
                      TextCase{"EAcute", "\u00e9", {"\x82"}},
                      TextCase{"SharpS", "\u00df", {"\xe1"}}, TextCase{"Pound", "\u00a3", {"\x9c"}},
                      TextCase{"EuroHasNoCode", "\u20ac", {""}},
                      TextCase{"TwoCharacters", "ab", {"a", "b"}},
                      TextCase{"AccentAndLetter", "\u00fca", {"\x81", "a"}}),
    caseName);

}  // namespace
}  // namespace morrowg1::console
