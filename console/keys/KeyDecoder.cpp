/*
 * Turns the bytes a terminal sends into PC key strings and picks out the terminal's answers that
 * arrive among them. feed gives each byte to step, which passes it to the handler of the current
 * state; what has been collected stays in the decoder's fields, so a sequence may be split between
 * feeds. At a final byte the free functions parse the parameters and look up a key event, which
 * pcKeyOf makes into a key string. Some beginnings, such as a lone Esc, are settled only by what
 * follows, or by flush when nothing does. Answers are recognised only after expectAnswers or
 * expectCursorReport has been called.
 */
#include "console/keys/KeyDecoder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "console/keys/PcKeyEvent.h"
#include "console/keys/PcScanCodes.h"
#include "console/page/Cp437.h"

namespace morrowg1::console {
namespace {

// ---- Bytes with a meaning of their own ----

constexpr std::uint8_t kNul = 0x00;
constexpr std::uint8_t kBel = 0x07;  // ends an OSC string, as xterm allows
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kDelete = 0x7F;  // what the Backspace key sends
constexpr std::uint8_t kEnter = 0x0D;

constexpr std::uint8_t kCsiIntroducer = '[';               // ESC [ : Control Sequence Introducer
constexpr std::uint8_t kSs3Introducer = 'O';               // ESC O : Single Shift 3
constexpr std::uint8_t kDcsIntroducer = 'P';               // ESC P : Device Control String
constexpr std::uint8_t kOscIntroducer = ']';               // ESC ] : Operating System Command
constexpr std::uint8_t kStringTerminator = '\\';           // ESC \ : ST
constexpr std::uint8_t kLinuxFunctionKeyIntroducer = '[';  // CSI [ A..E on the Linux console
constexpr std::uint8_t kCursorReportFinal = 'R';           // CSI row;column R (CPR)
constexpr std::uint8_t kDeviceAttributesFinal = 'c';       // CSI ? ... c (DA1)
constexpr std::uint8_t kModeReportFinal = 'y';             // CSI ? mode;state $ y (DECRPM)
constexpr std::uint8_t kPrivateMarker = '?';
constexpr std::uint8_t kX10MouseFinal = 'M';  // CSI M then three raw bytes
constexpr int kX10MouseByteCount = 3;

// rxvt ends an editing or function key with $ for Shift, ^ for Ctrl, @ for both.
constexpr std::uint8_t kRxvtShiftFinal = '$';
constexpr std::uint8_t kRxvtCtrlFinal = '^';
constexpr std::uint8_t kRxvtCtrlShiftFinal = '@';
constexpr std::uint8_t kTildeFinal = '~';

bool isParameterByte(std::uint8_t byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
// The range takes in $, which is also rxvt's final byte for Shift, so stepCsi tests for that use
// first.
bool isIntermediateByte(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool isFinalByte(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}
bool isPrintable(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

KeyString escapeKey() {
    return characterKey(kEscape);
}

// ESC O and ESC P may start a sequence, so they become Alt+O and Alt+P only
// once it is clear that none follows.
KeyString altLetterKey(std::uint8_t letter) {
    // Dereferenced unchecked, so the letter must be one that altCharacterScanCode knows; the
    // callers pass O and P.
    return extendedKey(*altCharacterScanCode(letter));
}

// ---- Parameters: "n;m" as numbers ----

struct Parameters {
    // No key form here takes more than two parameters; a fifth makes the whole sequence unusable.
    static constexpr std::size_t kMaxCount = 4;
    // Clamping after each digit keeps a long run of digits from overflowing: the largest value
    // before a clamp is 65535 * 10 + 9.
    static constexpr int kMaxValue = 0xFFFF;
    std::array<int, kMaxCount> values{};  // 0 where a parameter was left out
    std::size_t count = 0;
    // Once this is false the values may be only partly filled and must not be used.
    bool usable = true;
};

// Private markers (< = > ?) and sub-parameters (:) belong to reports and
// protocols, never to the keys decoded here.
Parameters parseParameters(std::span<const std::uint8_t> bytes) {
    Parameters parameters;
    if (bytes.empty()) {
        return parameters;
    }
    // There is one parameter more than there are semicolons: "1;5" gives the values 1 and 5, and
    // ";5" gives 0 and 5. A count of 0 is left for no bytes at all.
    parameters.count = 1;
    for (const std::uint8_t byte : bytes) {
        if (byte == ';') {
            if (parameters.count == Parameters::kMaxCount) {
                parameters.usable = false;
                return parameters;
            }
            ++parameters.count;
        } else if (byte >= '0' && byte <= '9') {
            int& value = parameters.values[parameters.count - 1];
            value = std::min(value * 10 + (byte - '0'), Parameters::kMaxValue);
        } else {
            parameters.usable = false;
            return parameters;
        }
    }
    return parameters;
}

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8); Meta counts as Alt.
KeyModifiers xtermModifiers(int parameter) {
    // 5 gives the bits 4, which is Ctrl; 4 gives 3, Shift and Alt; 9 gives 8, Meta, which the mask
    // 10 turns into Alt. A parameter left out is 0 and must not become -1, which has every bit
    // set.
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return KeyModifiers{.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 10) != 0};
}

// ---- What a complete sequence stands for ----

struct TildeKey {
    int number;
    PcKey key;
    bool shifted;  // the Linux console's and rxvt's own numbers for Shift+F3..F10
};

// CSI n ~. Both 1/4 (VT220, tmux, Linux) and 7/8 (rxvt) mean Home/End.
// Shift+F1 and Shift+F2 share 23 and 24 with F11 and F12 on Linux and rxvt.
constexpr TildeKey kTildeKeys[] = {
    {1, PcKey::Home, false}, {2, PcKey::Insert, false}, {3, PcKey::Delete, false},
    {4, PcKey::End, false},  {5, PcKey::PageUp, false}, {6, PcKey::PageDown, false},
    {7, PcKey::Home, false}, {8, PcKey::End, false},    {11, PcKey::F1, false},
    {12, PcKey::F2, false},  {13, PcKey::F3, false},    {14, PcKey::F4, false},
    {15, PcKey::F5, false},  {17, PcKey::F6, false},    {18, PcKey::F7, false},
    {19, PcKey::F8, false},  {20, PcKey::F9, false},    {21, PcKey::F10, false},
    {23, PcKey::F11, false}, {24, PcKey::F12, false},   {25, PcKey::F3, true},
    {26, PcKey::F4, true},   {28, PcKey::F5, true},     {29, PcKey::F6, true},
    {31, PcKey::F7, true},   {32, PcKey::F8, true},     {33, PcKey::F9, true},
    {34, PcKey::F10, true},
};

// With ~ the modifiers come from a second parameter; with rxvt's finals the final byte itself is
// the modifier and only the key number is allowed. CSI 3;5~ and CSI 3^ are both Ctrl+Delete.
std::optional<KeyEvent> tildeKey(const Parameters& parameters, std::uint8_t finalByte) {
    KeyModifiers modifiers;
    if (finalByte == kTildeFinal) {
        if (parameters.count == 0 || parameters.count > 2) {
            return std::nullopt;
        }
        // With one parameter values[1] is still 0, which means no modifiers.
        modifiers = xtermModifiers(parameters.values[1]);
    } else if (parameters.count != 1) {
        return std::nullopt;
    } else {
        modifiers.shift = finalByte == kRxvtShiftFinal || finalByte == kRxvtCtrlShiftFinal;
        modifiers.ctrl = finalByte == kRxvtCtrlFinal || finalByte == kRxvtCtrlShiftFinal;
    }
    const int number = parameters.values[0];
    for (const TildeKey& entry : kTildeKeys) {
        if (entry.number == number) {
            // Added to the modifiers already found, so CSI 25^ is Ctrl+Shift+F3.
            modifiers.shift = modifiers.shift || entry.shifted;
            return namedKey(entry.key, modifiers);
        }
    }
    return std::nullopt;
}

// The letter forms: nothing, "1;m", or the older "m" alone.
std::optional<KeyModifiers> letterModifiers(const Parameters& parameters) {
    switch (parameters.count) {
        case 0:
            return KeyModifiers{};
        case 1:
            return xtermModifiers(parameters.values[0]);
        case 2:
            // A key has 1 or nothing before its modifier. This keeps a cursor report nobody
            // awaits, such as CSI 12;40R, from being taken for F3.
            if (parameters.values[0] > 1) {
                return std::nullopt;
            }
            return xtermModifiers(parameters.values[1]);
        default:
            return std::nullopt;
    }
}

// A..D H F (cursor keys) and P..S (F1-F4), shared by CSI and SS3.
std::optional<PcKey> letterKey(std::uint8_t finalByte) {
    switch (finalByte) {
        case 'A':
            return PcKey::Up;
        case 'B':
            return PcKey::Down;
        case 'C':
            return PcKey::Right;
        case 'D':
            return PcKey::Left;
        case 'H':
            return PcKey::Home;
        case 'F':
            return PcKey::End;
        case 'P':
            return PcKey::F1;
        case 'Q':
            return PcKey::F2;
        case 'R':
            return PcKey::F3;
        case 'S':
            return PcKey::F4;
        default:
            return std::nullopt;
    }
}

// rxvt's a..d: CSI for Shift, SS3 for Ctrl with Up, Down, Right, Left.
std::optional<PcKey> rxvtArrow(std::uint8_t finalByte) {
    if (finalByte < 'a' || finalByte > 'd') {
        return std::nullopt;
    }
    return letterKey(static_cast<std::uint8_t>(finalByte - 'a' + 'A'));
}

std::optional<KeyEvent> csiKey(const Parameters& parameters, std::uint8_t finalByte) {
    // These finals go first because their first parameter is a key number, which letterModifiers
    // would misread as a modifier or refuse.
    if (finalByte == kTildeFinal || finalByte == kRxvtShiftFinal || finalByte == kRxvtCtrlFinal ||
        finalByte == kRxvtCtrlShiftFinal) {
        return tildeKey(parameters, finalByte);
    }
    const std::optional<KeyModifiers> modifiers = letterModifiers(parameters);
    if (!modifiers) {
        return std::nullopt;
    }
    if (finalByte == 'Z') {
        return shiftTab(*modifiers);
    }
    if (const std::optional<PcKey> key = letterKey(finalByte)) {
        return namedKey(*key, *modifiers);
    }
    if (const std::optional<PcKey> key = rxvtArrow(finalByte); key && parameters.count == 0) {
        return namedKey(*key, KeyModifiers{.shift = true});
    }
    return std::nullopt;
}

// The keypad in application mode: SS3 M is Enter, SS3 j..y and X its other keys.
std::optional<std::uint8_t> keypadCharacterOf(std::uint8_t finalByte) {
    // The two strings run in step and must stay equally long: j is at place 0 and gives *, p is at
    // place 6 and gives 0, X is at place 16 and gives =.
    constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxyX";
    constexpr std::string_view kKeypadCharacters = "*+,-./0123456789=";
    if (finalByte == 'M') {
        return kEnter;
    }
    const std::size_t position = kKeypadFinals.find(static_cast<char>(finalByte));
    if (position == std::string_view::npos) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(kKeypadCharacters[position]);
}

// The three lookups share no final byte, so their order does not affect the result. A lone
// parameter is the modifier: ESC O 5 P is Ctrl+F1.
std::optional<KeyEvent> ss3Key(const Parameters& parameters, std::uint8_t finalByte) {
    const std::optional<KeyModifiers> modifiers = letterModifiers(parameters);
    if (!modifiers) {
        return std::nullopt;
    }
    if (const std::optional<PcKey> key = letterKey(finalByte)) {
        return namedKey(*key, *modifiers);
    }
    if (const std::optional<PcKey> key = rxvtArrow(finalByte); key && parameters.count == 0) {
        return namedKey(*key, KeyModifiers{.ctrl = true});
    }
    if (const std::optional<std::uint8_t> character = keypadCharacterOf(finalByte)) {
        return keypadCharacter(*character, *modifiers);
    }
    return std::nullopt;
}

// Folds a held Esc into the key as Alt and keeps the modifiers the sequence named: ESC ESC [1;5A
// is Ctrl+Alt+Up.
KeyEvent withAlt(KeyEvent event, bool alt) {
    event.modifiers.alt = event.modifiers.alt || alt;
    return event;
}

// ---- UTF-8 ----

struct Utf8Lead {
    std::size_t length = 0;  // 0: not a lead byte
    char32_t bits = 0;
};

// C0, C1 and F5 to FF never begin a valid character and 80 to BF only continue one, so all of them
// give length 0.
Utf8Lead utf8Lead(std::uint8_t byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, static_cast<char32_t>(byte & 0x1F)};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return {3, static_cast<char32_t>(byte & 0x0F)};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return {4, static_cast<char32_t>(byte & 0x07)};
    }
    return {};
}

// The second byte also rules out overlong forms, surrogates and code points above U+10FFFF.
bool isValidContinuation(std::uint8_t lead, std::size_t position, std::uint8_t byte) {
    std::uint8_t lowest = 0x80;
    std::uint8_t highest = 0xBF;
    // Position 0 is the lead byte. E0 9F could spell at most U+07FF, which fits in two bytes; ED
    // A0 would begin the surrogates at U+D800; F4 90 would begin at U+110000.
    if (position == 1) {
        if (lead == 0xE0) {
            lowest = 0xA0;
        } else if (lead == 0xED) {
            highest = 0x9F;
        } else if (lead == 0xF0) {
            lowest = 0x90;
        } else if (lead == 0xF4) {
            highest = 0x8F;
        }
    }
    return byte >= lowest && byte <= highest;
}

}  // namespace

// ---- The decoder ----

void KeyDecoder::feed(std::span<const std::uint8_t> bytes, std::vector<KeyString>& keys) {
    // The end of the span settles nothing: a sequence cut off here goes on with the next feed.
    for (const std::uint8_t byte : bytes) {
        step(byte, keys);
    }
}

bool KeyDecoder::pending() const {
    return state_ != State::Ground;
}

// Settles unfinished input when nothing more follows. Beginnings a person can type become Esc,
// Alt+O or Alt+P, the bytes of a half UTF-8 character become single characters, and other partial
// sequences are dropped. The state is Ground afterwards, so pending is false.
void KeyDecoder::flush(std::vector<KeyString>& keys) {
    switch (state_) {
        case State::Ground:
            break;
        case State::Utf8:
            emitUtf8BytesAsCharacters(keys);
            break;
        case State::Escape:
            // Two Escs and then silence are two keys: the held prefix and the Esc still being
            // decided.
            releaseEscapePrefix(keys);
            keys.push_back(escapeKey());
            break;
        case State::Ss3:
            releaseEscapePrefix(keys);
            // ESC O alone is Alt+O, not the start of an SS3 sequence.
            if (parameterLength_ == 0 && !discardSequence_) {
                keys.push_back(altLetterKey(kSs3Introducer));
            }
            break;
        case State::StringIntroducer:
            releaseEscapePrefix(keys);
            if (stringIntroducer_ == kDcsIntroducer) {
                keys.push_back(altLetterKey(kDcsIntroducer));
            }
            break;
        case State::Csi:
        case State::LinuxFunctionKey:
        case State::ControlString:
        case State::ControlStringEscape:
        case State::MouseReport:
            releaseEscapePrefix(keys);
            break;
    }
    state_ = State::Ground;
    escapePrefix_ = false;
}

// Arms the decoder for one report, and storeCursorReport disarms it again.
void KeyDecoder::expectCursorReport() {
    cursorReportAwaited_ = true;
}

bool KeyDecoder::awaitingCursorReport() const {
    return cursorReportAwaited_;
}

// Gives a report out once; the next call finds none until another has arrived.
std::optional<CursorReport> KeyDecoder::takeCursorReport() {
    std::optional<CursorReport> report = cursorReport_;
    cursorReport_.reset();
    return report;
}

// Opens a batch that lasts until a device attributes answer arrives. The caller has to send that
// query last, because answers arriving after it are no longer kept.
void KeyDecoder::expectAnswers(int cursorReports) {
    answersAwaited_ = true;
    answerCursorReports_ = cursorReports;
}

// A handler that meets a byte foreign to its sequence calls step again with it, so the byte is
// read afresh and not lost. It must change the state first, or it would be called again with the
// same byte without end.
void KeyDecoder::step(std::uint8_t byte, std::vector<KeyString>& keys) {
    switch (state_) {
        case State::Ground:
            stepGround(byte, keys);
            break;
        case State::Utf8:
            stepUtf8(byte, keys);
            break;
        case State::Escape:
            stepEscape(byte, keys);
            break;
        case State::Csi:
            stepCsi(byte, keys);
            break;
        case State::LinuxFunctionKey:
            stepLinuxFunctionKey(byte, keys);
            break;
        case State::Ss3:
            stepSs3(byte, keys);
            break;
        case State::StringIntroducer:
            stepStringIntroducer(byte, keys);
            break;
        case State::ControlString:
            stepControlString(byte);
            break;
        case State::ControlStringEscape:
            stepControlStringEscape(byte, keys);
            break;
        case State::MouseReport:
            stepMouseReport(byte, keys);
            break;
    }
}

void KeyDecoder::stepGround(std::uint8_t byte, std::vector<KeyString>& keys) {
    if (byte == kEscape) {
        state_ = State::Escape;
        escapePrefix_ = false;
    } else if (byte == kNul) {
        keys.push_back(extendedKey(kCtrlTwoScanCode));
    } else if (byte == kDelete) {
        // The PC's Backspace gives 08, so 7F is turned into it; a byte that is 08 already passes
        // through the next case unchanged.
        keys.push_back(characterKey(kBackspace));
    } else if (byte < 0x80) {
        keys.push_back(characterKey(byte));
    } else if (const Utf8Lead lead = utf8Lead(byte); lead.length != 0) {
        utf8Bytes_[0] = byte;
        utf8Length_ = 1;
        utf8Expected_ = lead.length;
        utf8CodePoint_ = lead.bits;
        state_ = State::Utf8;
    } else {
        // A byte that cannot begin UTF-8 keeps its own value as a character code.
        keys.push_back(characterKey(byte));
    }
}

void KeyDecoder::stepUtf8(std::uint8_t byte, std::vector<KeyString>& keys) {
    // A byte that does not fit ends the character early: C3 followed by A gives the two keys C3
    // and A.
    if (!isValidContinuation(utf8Bytes_[0], utf8Length_, byte)) {
        emitUtf8BytesAsCharacters(keys);
        state_ = State::Ground;
        step(byte, keys);
        return;
    }
    utf8Bytes_[utf8Length_++] = byte;
    // For é, sent as C3 A9, the lead leaves 3; shifted by six that is C0, and the low six bits of
    // A9, 29, make it E9.
    utf8CodePoint_ = (utf8CodePoint_ << 6) | (byte & 0x3F);
    if (utf8Length_ < utf8Expected_) {
        return;
    }
    state_ = State::Ground;
    const std::optional<std::uint8_t> code = unicodeToCp437(utf8CodePoint_);
    // Code 0 is treated like a character that code page 437 lacks: both come out as the empty key.
    emitKey(code && *code != 0 ? std::optional(characterKey(*code)) : std::nullopt, keys);
}

void KeyDecoder::stepEscape(std::uint8_t byte, std::vector<KeyString>& keys) {
    if (byte == kEscape) {
        // rxvt sends Alt+key as ESC and the key's own sequence, so one Esc may
        // prefix the next; of three in a row the first is a key of its own.
        releaseEscapePrefix(keys);
        // The state stays Escape: the Esc before this one is now the prefix, and this one is still
        // to be decided.
        escapePrefix_ = true;
    } else if (byte == kCsiIntroducer) {
        startSequence(State::Csi);
    } else if (byte == kSs3Introducer) {
        startSequence(State::Ss3);
    } else if (byte == kDcsIntroducer || byte == kOscIntroducer) {
        // DCS and OSC share the states that follow, and this tells them apart: only ESC P can turn
        // out to be Alt+P, and only a DCS string is kept as an answer.
        stringIntroducer_ = byte;
        answerLength_ = 0;
        state_ = State::StringIntroducer;
    } else if (isPrintable(byte)) {
        // ESC and a printable byte is already Alt with that key, so a held Esc can only be a key
        // of its own: ESC ESC x gives Esc, then Alt+X.
        releaseEscapePrefix(keys);
        state_ = State::Ground;
        emitKey(pcKeyOf(mainCharacter(byte, KeyModifiers{.alt = true})), keys);
    } else {
        // Nothing starts with this byte after Esc, so Esc was a key by itself: ESC 0D gives Esc,
        // then Enter.
        releaseEscapePrefix(keys);
        keys.push_back(escapeKey());
        state_ = State::Ground;
        step(byte, keys);
    }
}

void KeyDecoder::stepCsi(std::uint8_t byte, std::vector<KeyString>& keys) {
    // The order of these tests matters. A second [ introduces a Linux function key only directly
    // after the first, and it lies in the range of final bytes as well, so it is looked for before
    // them.
    if (byte == kLinuxFunctionKeyIntroducer && parameterLength_ == 0 && !discardSequence_) {
        state_ = State::LinuxFunctionKey;
    } else if (byte == kRxvtShiftFinal && parameterLength_ > 0 && onlyDigitsSoFar_) {
        // After digits alone $ is rxvt's Shift, as in CSI 3$ for Shift+Delete. In a mode report
        // such as CSI ?25;1$y the ? has already cleared onlyDigitsSoFar_, so the $ is collected
        // and the sequence goes on to its y.
        finishCsi(byte, keys);
    } else if (isParameterByte(byte)) {
        collectParameterByte(byte);
    } else if (isIntermediateByte(byte)) {
        // No key here has an intermediate byte, but a mode report does, so its text is still
        // collected; finishCsi looks for answers before it heeds this flag.
        discardSequence_ = true;
        onlyDigitsSoFar_ = false;
        collectAnswerByte(byte);
    } else if (isFinalByte(byte)) {
        finishCsi(byte, keys);
    } else {
        abandonSequence(byte, keys);
    }
}

void KeyDecoder::stepLinuxFunctionKey(std::uint8_t byte, std::vector<KeyString>& keys) {
    if (byte >= 'A' && byte <= 'E') {
        // Relies on F1 to F5 standing one after another in PcKey: C is two past A and gives F3.
        const auto key = static_cast<PcKey>(static_cast<int>(PcKey::F1) + (byte - 'A'));
        emitKey(pcKeyOf(withAlt(namedKey(key), escapePrefix_)), keys);
        escapePrefix_ = false;
        state_ = State::Ground;
    } else if (isPrintable(byte)) {
        // Another printable byte ends the sequence and is swallowed with it.
        releaseEscapePrefix(keys);
        state_ = State::Ground;
    } else {
        abandonSequence(byte, keys);
    }
}

void KeyDecoder::stepSs3(std::uint8_t byte, std::vector<KeyString>& keys) {
    if (isParameterByte(byte)) {
        collectParameterByte(byte);
    } else if (isIntermediateByte(byte)) {
        discardSequence_ = true;
    } else if (isFinalByte(byte)) {
        finishSs3(byte, keys);
    } else if (parameterLength_ == 0 && !discardSequence_) {
        // Nothing can follow ESC O here, so it was Alt+O.
        releaseEscapePrefix(keys);
        keys.push_back(altLetterKey(kSs3Introducer));
        state_ = State::Ground;
        step(byte, keys);
    } else {
        abandonSequence(byte, keys);
    }
}

// Terminals start their DCS and OSC answers with a parameter or intermediate
// byte; anything else after ESC P is Alt+P typed by the user.
void KeyDecoder::stepStringIntroducer(std::uint8_t byte, std::vector<KeyString>& keys) {
    // Neither a control string nor Alt+P can take a held Esc as Alt, so it is released whatever
    // this byte is.
    releaseEscapePrefix(keys);
    if (isParameterByte(byte) || isIntermediateByte(byte)) {
        state_ = State::ControlString;
        collectAnswerByte(byte);
        return;
    }
    if (stringIntroducer_ == kDcsIntroducer) {
        keys.push_back(altLetterKey(kDcsIntroducer));
    }
    state_ = State::Ground;
    step(byte, keys);
}

void KeyDecoder::stepControlString(std::uint8_t byte) {
    if (byte == kBel) {
        state_ = State::Ground;
    } else if (byte == kEscape) {
        state_ = State::ControlStringEscape;
    } else {
        collectAnswerByte(byte);
    }
}

// ESC \ ends the string; ESC with anything else cuts it short and starts anew.
void KeyDecoder::stepControlStringEscape(std::uint8_t byte, std::vector<KeyString>& keys) {
    if (byte == kStringTerminator) {
        state_ = State::Ground;
        if (answersAwaited_ && stringIntroducer_ == kDcsIntroducer) {
            keepAnswer(TerminalAnswer::Kind::ControlString);
        }
        return;
    }
    // The Esc already taken becomes the start of a new sequence, as if stepGround had just seen
    // it, so a string cut short by ESC [ A still gives Up.
    state_ = State::Escape;
    escapePrefix_ = false;
    step(byte, keys);
}

// The three raw bytes of an X10 mouse report are all 32 or above.
void KeyDecoder::stepMouseReport(std::uint8_t byte, std::vector<KeyString>& keys) {
    if (byte < 0x20) {
        state_ = State::Ground;
        step(byte, keys);
        return;
    }
    // The bytes are only counted off; left to stepGround, they would come out as typed characters.
    if (--mouseBytesLeft_ == 0) {
        state_ = State::Ground;
    }
}

// escapePrefix_ is left as it is, because a held Esc may yet become Alt of the key this sequence
// names.
void KeyDecoder::startSequence(State state) {
    state_ = state;
    parameterLength_ = 0;
    discardSequence_ = false;
    onlyDigitsSoFar_ = true;
    answerLength_ = 0;
}

void KeyDecoder::collectAnswerByte(std::uint8_t byte) {
    // Bytes beyond the buffer are dropped, so an overlong answer keeps only its beginning.
    if (answersAwaited_ && answerLength_ < answerText_.size()) {
        answerText_[answerLength_++] = static_cast<char>(byte);
    }
}

void KeyDecoder::collectParameterByte(std::uint8_t byte) {
    collectAnswerByte(byte);
    onlyDigitsSoFar_ = onlyDigitsSoFar_ && byte >= '0' && byte <= '9';
    // An overlong sequence is still read up to its final byte but gives no key, since its cut
    // parameters could name a different one.
    if (parameterLength_ == parameters_.size()) {
        discardSequence_ = true;
        return;
    }
    parameters_[parameterLength_++] = byte;
}

// Answers are tried first because their ? makes the parameters unusable for a key, then cursor
// reports, whose R is also F3, then mouse reports and last the keys. Every path without a key
// releases a held Esc; the path with one folds it in as Alt.
void KeyDecoder::finishCsi(std::uint8_t finalByte, std::vector<KeyString>& keys) {
    state_ = State::Ground;
    if (answersAwaited_ && takeCsiAnswer(finalByte)) {
        releaseEscapePrefix(keys);
        return;
    }
    const Parameters parameters = parseParameters(std::span(parameters_).first(parameterLength_));
    if (discardSequence_ || !parameters.usable) {
        releaseEscapePrefix(keys);
        return;
    }
    // The batch's reports are counted down and come before the single awaited one; once the count
    // is used up, the next R is decoded as usual.
    if (finalByte == kCursorReportFinal && answerCursorReports_ > 0 && parameters.count == 2) {
        --answerCursorReports_;
        keepAnswer(TerminalAnswer::Kind::CursorReport,
                   CursorReport{.row = std::max(parameters.values[0], 1),
                                .column = std::max(parameters.values[1], 1)});
        releaseEscapePrefix(keys);
        return;
    }
    // CSI 1;5R can be Ctrl+F3 or a cursor at row 1, column 5, and only the caller's expectation
    // decides. A plain CSI R has no parameters and stays F3 even while a report is awaited.
    if (finalByte == kCursorReportFinal && cursorReportAwaited_ && parameters.count == 2) {
        storeCursorReport(parameters.values[0], parameters.values[1], keys);
        return;
    }
    // Mouse reports that begin with < do not get this far, as parseParameters has marked them
    // unusable.
    if (finalByte == kX10MouseFinal && parameters.count == 0) {
        releaseEscapePrefix(keys);
        mouseBytesLeft_ = kX10MouseByteCount;
        state_ = State::MouseReport;
        return;
    }
    const std::optional<KeyEvent> event = csiKey(parameters, finalByte);
    if (!event) {
        releaseEscapePrefix(keys);
        return;
    }
    emitKey(pcKeyOf(withAlt(*event, escapePrefix_)), keys);
    escapePrefix_ = false;
}

void KeyDecoder::finishSs3(std::uint8_t finalByte, std::vector<KeyString>& keys) {
    state_ = State::Ground;
    const Parameters parameters = parseParameters(std::span(parameters_).first(parameterLength_));
    const std::optional<KeyEvent> event =
        discardSequence_ || !parameters.usable ? std::nullopt : ss3Key(parameters, finalByte);
    if (!event) {
        releaseEscapePrefix(keys);
        return;
    }
    emitKey(pcKeyOf(withAlt(*event, escapePrefix_)), keys);
    escapePrefix_ = false;
}

// DA1 ends the batch: the terminal answers in order, so nothing more of it
// is to come.
bool KeyDecoder::takeCsiAnswer(std::uint8_t finalByte) {
    // The collected text starts right after CSI, so a private marker is its first byte.
    if (answerLength_ == 0 || answerText_[0] != static_cast<char>(kPrivateMarker)) {
        return false;
    }
    if (finalByte == kDeviceAttributesFinal) {
        keepAnswer(TerminalAnswer::Kind::DeviceAttributes);
        answersAwaited_ = false;
        // Reports that never came are written off here; otherwise a later Shift+F3, sent as CSI
        // 1;2R, would be taken for one of them.
        answerCursorReports_ = 0;
        return true;
    }
    if (finalByte == kModeReportFinal) {
        // The final byte is not part of the kept text: CSI ?25;1$y is kept as ?25;1$.
        keepAnswer(TerminalAnswer::Kind::ModeReport);
        return true;
    }
    return false;
}

void KeyDecoder::keepAnswer(TerminalAnswer::Kind kind, CursorReport cursor) {
    // When the store is full the earlier answers stay and the new one is dropped. The batch still
    // closes, because takeCsiAnswer clears its flags whether or not the last answer was kept.
    if (answerCount_ == answers_.size()) {
        return;
    }
    TerminalAnswer& answer = answers_[answerCount_++];
    answer.kind = kind;
    answer.cursor = cursor;
    // The whole buffer is copied, leftovers of earlier text included, so only the first length
    // bytes belong to this answer.
    answer.bytes = answerText_;
    answer.length = answerLength_;
}

// Gives the answers in the order they arrived and makes room for more; an open batch stays open.
std::vector<TerminalAnswer> KeyDecoder::takeAnswers() {
    std::vector<TerminalAnswer> taken(answers_.begin(),
                                      answers_.begin() + static_cast<std::ptrdiff_t>(answerCount_));
    answerCount_ = 0;
    return taken;
}

void KeyDecoder::storeCursorReport(int row, int column, std::vector<KeyString>& keys) {
    // Rows and columns count from 1, so one that is left out or 0 becomes 1: CSI ;7R is row 1,
    // column 7.
    cursorReport_ = CursorReport{.row = std::max(row, 1), .column = std::max(column, 1)};
    cursorReportAwaited_ = false;
    releaseEscapePrefix(keys);
}

// Gives a held Esc as a key of its own, and does nothing when none is held. It has to run before
// the key that follows is added, or the two would come out in the wrong order.
void KeyDecoder::releaseEscapePrefix(std::vector<KeyString>& keys) {
    if (escapePrefix_) {
        keys.push_back(escapeKey());
        escapePrefix_ = false;
    }
}

// Drops what was collected but not the byte that broke it off: CSI 1 followed by 0D gives just
// Enter.
void KeyDecoder::abandonSequence(std::uint8_t byte, std::vector<KeyString>& keys) {
    releaseEscapePrefix(keys);
    state_ = State::Ground;
    step(byte, keys);
}

void KeyDecoder::emitUtf8BytesAsCharacters(std::vector<KeyString>& keys) {
    for (std::size_t index = 0; index < utf8Length_; ++index) {
        keys.push_back(characterKey(utf8Bytes_[index]));
    }
    utf8Length_ = 0;
}

// A key the PC has no code for still counts as a key pressed: it comes out
// empty, so the poll that takes it finds no key rather than the next one.
void KeyDecoder::emitKey(std::optional<KeyString> key, std::vector<KeyString>& keys) {
    keys.push_back(key ? std::move(*key) : KeyString{});
}

// The decoder reads UTF-8 into code page 437 already.
std::vector<KeyString> keysOfText(std::string_view utf8) {
    KeyDecoder decoder;
    std::vector<KeyString> keys;
    decoder.feed(std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()), keys);
    // No more text is coming, so a trailing Esc or half a character is settled now. Sequences
    // within the text are decoded too: ESC [ A in it gives Up.
    decoder.flush(keys);
    return keys;
}

}  // namespace morrowg1::console
