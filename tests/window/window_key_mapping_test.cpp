// Every key of the PC's table as it comes from a window's key events, and
// the window's typed text as code page 437.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/CaseName.h"
#include "window/WindowKeyMapping.h"

namespace morrowg1::window {
namespace {

using console::caseName;
using console::KeyString;
using Kind = KeyPressMeaning::Kind;

// The rows use the left-hand bits by default and spell out KMOD_RCTRL or KMOD_RALT where the
// right-hand key is the point. As constant expressions they let a row write kCtrl | kShift, which
// is an int, inside braces for a 16-bit field without a narrowing error.
constexpr std::uint16_t kNone = KMOD_NONE;
constexpr std::uint16_t kShift = KMOD_LSHIFT;
constexpr std::uint16_t kCtrl = KMOD_LCTRL;
// Alt with Q gives scan code 16 from either side of the keyboard. With KMOD_MODE set beside the
// right Alt, the AltGrLetter row expects the character to come from the text instead.
constexpr std::uint16_t kAlt = KMOD_LALT;
// Num Lock is a state, not a held key, and matters to the keypad rows alone. Keypad 7 with it
// leaves the character to the text, kShift added turns it back into Home (0, 71), and kCtrl added
// gives the empty key.
constexpr std::uint16_t kNumLock = KMOD_NUM;

// An extended key is two bytes, a zero and then the scan code, so Home is 0, 71. Codes above 127,
// such as 132 for Ctrl+PageUp, turn negative where char is signed but keep their bits, so
// comparisons still hold.
KeyPressMeaning scanCode(int code) {
    // The braces list two characters, which keeps the leading zero as a real byte; taken from a C
    // string, it would end the key at once.
    return {Kind::Key, KeyString{'\0', static_cast<char>(code)}};
}
// A plain character is one byte, and the length is what parts it from a scan code: Ctrl+C is the
// single byte 3, while Ctrl+2 is 0, 3.
KeyPressMeaning character(int code) {
    // Parentheses mean one copy of the character; braces would list two bytes here, a 1 and the
    // code.
    return {Kind::Key, KeyString(1, static_cast<char>(code))};
}
// The press counts as a key but has no bytes. It differs from nothing() by its kind alone, so the
// kind has to be part of what a case expects.
KeyPressMeaning emptyKey() {
    return {Kind::Key, KeyString{}};
}
// The key has no bytes yet, because the character depends on the layout and on Shift and arrives
// with the text event after the press.
KeyPressMeaning characterFollows() {
    return {Kind::CharacterFollows, KeyString{}};
}
// Expected for modifiers pressed alone, lock keys, Pause and the like, which must not put even an
// empty key in the buffer.
KeyPressMeaning nothing() {
    return {Kind::Nothing, KeyString{}};
}

struct KeyPressCase {
    // The string owns its characters because keyRow and functionKeys build names at run time; a
    // pointer into those temporaries would dangle.
    std::string name;
    SDL_Keycode key;
    std::uint16_t modifiers;
    KeyPressMeaning expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyPressCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyPressCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Writes the kind and then each byte as a number, so scanCode(71) reads "key 0 71" and emptyKey()
// just "key". Control characters and the leading zero would be invisible if printed as text.
std::string describe(const KeyPressMeaning& meaning) {
    std::string text = meaning.kind == Kind::Key                ? "key"
                       : meaning.kind == Kind::CharacterFollows ? "character follows"
                                                                : "nothing";
    for (const char byte : meaning.key) {
        // Going through unsigned char keeps high codes positive: 132 held in a signed char would
        // otherwise print as -124.
        text += ' ' + std::to_string(static_cast<unsigned char>(byte));
    }
    return text;
}

class KeyPressTest : public ::testing::TestWithParam<KeyPressCase> {};

// Each row is judged from its key code and modifier bits alone, with no keyboard object and no
// earlier press involved, so the rows can run in any order.
TEST_P(KeyPressTest, GivesThePcKey) {
    const KeyPressCase& testCase = GetParam();
    const KeyPressMeaning meaning = meaningOfKeyPress(testCase.key, testCase.modifiers);
    EXPECT_EQ(meaning, testCase.expected)
        << describe(meaning) << " instead of " << describe(testCase.expected);
}

// A row of the PC's table whose scan codes count up along a row of keys.
std::vector<KeyPressCase> keyRow(std::string_view prefix, std::string_view keys,
                                 std::uint16_t modifiers, int firstScanCode) {
    // A key's place in the string is added to firstScanCode, so the string must follow the
    // physical row without gaps. "qwertyuiop" from 16 gives Q 16 and P 25; "1234567890-=" from 120
    // ends with = at 131.
    std::vector<KeyPressCase> cases;
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const char key = keys[index];
        // Test names may hold only letters, digits and underscores, so the two punctuation keys
        // are spelled out.
        const std::string name = key == '-' ? "Minus" : key == '=' ? "Equals" : std::string(1, key);
        // SDL's key code for a printable key is its unshifted ASCII value, so the character
        // converts directly. Letters must therefore be lower case: 'q' is SDLK_q, 'Q' is not.
        cases.push_back({std::string(prefix) + name, static_cast<SDL_Keycode>(key), modifiers,
                         scanCode(firstScanCode + static_cast<int>(index))});
    }
    return cases;
}

std::vector<KeyPressCase> functionKeys(std::string_view prefix, std::uint16_t modifiers,
                                       int f1ScanCode, int f11ScanCode) {
    // F11 and F12 need a start of their own because their codes do not continue from F10: the
    // plain keys are 59 to 68 and then 133 and 134.
    std::vector<KeyPressCase> cases;
    for (int index = 0; index < 12; ++index) {
        // Index 10 is F11 and takes f11ScanCode itself; index 11 with 133 gives 133 + 11 - 10 =
        // 134.
        const int code = index < 10 ? f1ScanCode + index : f11ScanCode + index - 10;
        // SDL numbers F1 to F12 consecutively, which is what lets the index be added to SDLK_F1.
        cases.push_back({std::string(prefix) + "F" + std::to_string(index + 1), SDLK_F1 + index,
                         modifiers, scanCode(code)});
    }
    return cases;
}

std::vector<KeyPressCase> thePcTable() {
    // Codes that follow no simple run are written out. Ctrl gives the editing keys other codes,
    // Left going from 75 to 115, while Shift leaves Home at 71 and changes nothing when added to
    // Ctrl+2 or Alt+Q.
    std::vector<KeyPressCase> cases = {
        {"CtrlTwo", SDLK_2, kCtrl, scanCode(3)},
        {"CtrlShiftTwo", SDLK_2, kCtrl | kShift, scanCode(3)},
        {"ShiftTab", SDLK_TAB, kShift, scanCode(15)},
        {"Home", SDLK_HOME, kNone, scanCode(71)},
        {"Up", SDLK_UP, kNone, scanCode(72)},
        {"PageUp", SDLK_PAGEUP, kNone, scanCode(73)},
        {"Left", SDLK_LEFT, kNone, scanCode(75)},
        {"Right", SDLK_RIGHT, kNone, scanCode(77)},
        {"End", SDLK_END, kNone, scanCode(79)},
        {"Down", SDLK_DOWN, kNone, scanCode(80)},
        {"PageDown", SDLK_PAGEDOWN, kNone, scanCode(81)},
        {"Insert", SDLK_INSERT, kNone, scanCode(82)},
        {"Delete", SDLK_DELETE, kNone, scanCode(83)},
        {"ShiftHome", SDLK_HOME, kShift, scanCode(71)},
        {"CtrlPrintScreen", SDLK_PRINTSCREEN, kCtrl, scanCode(114)},
        {"CtrlLeft", SDLK_LEFT, kCtrl, scanCode(115)},
        {"CtrlRight", SDLK_RIGHT, kCtrl, scanCode(116)},
        {"CtrlEnd", SDLK_END, kCtrl, scanCode(117)},
        {"CtrlPageDown", SDLK_PAGEDOWN, kCtrl, scanCode(118)},
        {"CtrlHome", SDLK_HOME, kCtrl, scanCode(119)},
        {"CtrlPageUp", SDLK_PAGEUP, kCtrl, scanCode(132)},
        {"RightCtrlHome", SDLK_HOME, KMOD_RCTRL, scanCode(119)},
        {"RightAltQ", SDLK_q, KMOD_RALT, scanCode(16)},
        {"AltShiftQ", SDLK_q, kAlt | kShift, scanCode(16)},
    };
    // The prefixes keep the names distinct within the suite, as GoogleTest requires: the letter
    // row yields AltF and the function keys AltF1 to AltF12, while plain function keys need no
    // prefix.
    for (const auto& row :
         {keyRow("Alt", "qwertyuiop", kAlt, 16), keyRow("Alt", "asdfghjkl", kAlt, 30),
          keyRow("Alt", "zxcvbnm", kAlt, 44), keyRow("Alt", "1234567890-=", kAlt, 120),
          functionKeys("", kNone, 59, 133), functionKeys("Shift", kShift, 84, 135),
          functionKeys("Ctrl", kCtrl, 94, 137), functionKeys("Alt", kAlt, 104, 139)}) {
        cases.insert(cases.end(), row.begin(), row.end());
    }
    return cases;
}

// ValuesIn copies the table, so the temporary vector may go once the suite is registered.
INSTANTIATE_TEST_SUITE_P(ScanCodes, KeyPressTest, ::testing::ValuesIn(thePcTable()), caseName);

// A Ctrl character is the low five bits of its ASCII code: A is 65 and gives 1, [ is 91 and gives
// 27. Ctrl+6 and Ctrl+- follow ^ (94) and _ (95), their shifted characters on a US keyboard,
// giving 30 and 31. Enter and Backspace break the pattern, changing from 13 to 10 and from 8 to
// 127.
INSTANTIATE_TEST_SUITE_P(
    Characters, KeyPressTest,
    ::testing::Values(KeyPressCase{"Enter", SDLK_RETURN, kNone, character(13)},
                      KeyPressCase{"Backspace", SDLK_BACKSPACE, kNone, character(8)},
                      KeyPressCase{"Tab", SDLK_TAB, kNone, character(9)},
                      KeyPressCase{"Escape", SDLK_ESCAPE, kNone, character(27)},
                      KeyPressCase{"ShiftEnter", SDLK_RETURN, kShift, character(13)},
                      KeyPressCase{"KeypadEnter", SDLK_KP_ENTER, kNone, character(13)},
                      KeyPressCase{"CtrlA", SDLK_a, kCtrl, character(1)},
                      KeyPressCase{"CtrlC", SDLK_c, kCtrl, character(3)},
                      KeyPressCase{"CtrlZ", SDLK_z, kCtrl, character(26)},
                      KeyPressCase{"CtrlShiftA", SDLK_a, kCtrl | kShift, character(1)},
                      KeyPressCase{"RightCtrlC", SDLK_c, KMOD_RCTRL, character(3)},
                      KeyPressCase{"CtrlLeftBracket", SDLK_LEFTBRACKET, kCtrl, character(27)},
                      KeyPressCase{"CtrlBackslash", SDLK_BACKSLASH, kCtrl, character(28)},
                      KeyPressCase{"CtrlRightBracket", SDLK_RIGHTBRACKET, kCtrl, character(29)},
                      KeyPressCase{"CtrlSix", SDLK_6, kCtrl, character(30)},
                      KeyPressCase{"CtrlMinus", SDLK_MINUS, kCtrl, character(31)},
                      KeyPressCase{"CtrlEnter", SDLK_RETURN, kCtrl, character(10)},
                      KeyPressCase{"CtrlBackspace", SDLK_BACKSPACE, kCtrl, character(127)},
                      KeyPressCase{"CtrlEscape", SDLK_ESCAPE, kCtrl, character(27)}),
    caseName);

// The keypad gives its editing keys without Num Lock, or with it and Shift,
// and its characters as typed text otherwise.
INSTANTIATE_TEST_SUITE_P(
    Keypad, KeyPressTest,
    ::testing::Values(KeyPressCase{"SevenIsHome", SDLK_KP_7, kNone, scanCode(71)},
                      KeyPressCase{"EightIsUp", SDLK_KP_8, kNone, scanCode(72)},
                      KeyPressCase{"NineIsPageUp", SDLK_KP_9, kNone, scanCode(73)},
                      KeyPressCase{"FourIsLeft", SDLK_KP_4, kNone, scanCode(75)},
                      KeyPressCase{"SixIsRight", SDLK_KP_6, kNone, scanCode(77)},
                      KeyPressCase{"OneIsEnd", SDLK_KP_1, kNone, scanCode(79)},
                      KeyPressCase{"TwoIsDown", SDLK_KP_2, kNone, scanCode(80)},
                      KeyPressCase{"ThreeIsPageDown", SDLK_KP_3, kNone, scanCode(81)},
                      KeyPressCase{"ZeroIsInsert", SDLK_KP_0, kNone, scanCode(82)},
                      KeyPressCase{"PointIsDelete", SDLK_KP_PERIOD, kNone, scanCode(83)},
                      KeyPressCase{"CtrlFourIsCtrlLeft", SDLK_KP_4, kCtrl, scanCode(115)},
                      KeyPressCase{"ShiftSevenWithNumLockIsHome", SDLK_KP_7, kNumLock | kShift,
                                   scanCode(71)},
                      KeyPressCase{"SevenWithNumLock", SDLK_KP_7, kNumLock, characterFollows()},
                      KeyPressCase{"Divide", SDLK_KP_DIVIDE, kNone, characterFollows()},
                      KeyPressCase{"Plus", SDLK_KP_PLUS, kNumLock, characterFollows()},
                      KeyPressCase{"FiveWithoutNumLock", SDLK_KP_5, kNone, emptyKey()},
                      KeyPressCase{"CtrlSevenWithNumLock", SDLK_KP_7, kNumLock | kCtrl, emptyKey()},
                      KeyPressCase{"CtrlDivide", SDLK_KP_DIVIDE, kCtrl, emptyKey()}),
    caseName);

// Keys of the PC's keyboard that it has no code for: taken, and a poll
// finds no key.
INSTANTIATE_TEST_SUITE_P(
    WithoutCode, KeyPressTest,
    ::testing::Values(KeyPressCase{"CtrlUp", SDLK_UP, kCtrl, emptyKey()},
                      KeyPressCase{"CtrlDown", SDLK_DOWN, kCtrl, emptyKey()},
                      KeyPressCase{"CtrlInsert", SDLK_INSERT, kCtrl, emptyKey()},
                      KeyPressCase{"AltHome", SDLK_HOME, kAlt, emptyKey()},
                      KeyPressCase{"AltUp", SDLK_UP, kAlt, emptyKey()},
                      KeyPressCase{"CtrlOne", SDLK_1, kCtrl, emptyKey()},
                      KeyPressCase{"CtrlSemicolon", SDLK_SEMICOLON, kCtrl, emptyKey()},
                      KeyPressCase{"AltLeftBracket", SDLK_LEFTBRACKET, kAlt, emptyKey()},
                      KeyPressCase{"CtrlAltA", SDLK_a, kCtrl | kAlt, emptyKey()},
                      KeyPressCase{"CtrlTab", SDLK_TAB, kCtrl, emptyKey()},
                      KeyPressCase{"CtrlShiftTab", SDLK_TAB, kCtrl | kShift, emptyKey()},
                      KeyPressCase{"AltEnter", SDLK_RETURN, kAlt, emptyKey()},
                      KeyPressCase{"AltEscape", SDLK_ESCAPE, kAlt, emptyKey()},
                      KeyPressCase{"AltBackspace", SDLK_BACKSPACE, kAlt, emptyKey()}),
    caseName);

// What types a character does so through the text that follows, in the
// keyboard's own layout; what is no key of the buffer gives nothing.
INSTANTIATE_TEST_SUITE_P(
    TextAndNothing, KeyPressTest,
    ::testing::Values(KeyPressCase{"Letter", SDLK_a, kNone, characterFollows()},
                      KeyPressCase{"ShiftLetter", SDLK_a, kShift, characterFollows()},
                      KeyPressCase{"Space", SDLK_SPACE, kNone, characterFollows()},
                      KeyPressCase{"Digit", SDLK_7, kNone, characterFollows()},
                      KeyPressCase{"AltGrLetter", SDLK_q, KMOD_RALT | KMOD_MODE,
                                   characterFollows()},
                      KeyPressCase{"LayoutLetter", 0xE4, kNone, characterFollows()},
                      KeyPressCase{"CtrlLayoutLetter", 0xE4, kCtrl, emptyKey()},
                      KeyPressCase{"ShiftAlone", SDLK_LSHIFT, kShift, nothing()},
                      KeyPressCase{"RightCtrlAlone", SDLK_RCTRL, KMOD_RCTRL, nothing()},
                      KeyPressCase{"AltAlone", SDLK_LALT, kAlt, nothing()},
                      KeyPressCase{"CapsLock", SDLK_CAPSLOCK, kNone, nothing()},
                      KeyPressCase{"NumLock", SDLK_NUMLOCKCLEAR, kNone, nothing()},
                      KeyPressCase{"Pause", SDLK_PAUSE, kNone, nothing()},
                      KeyPressCase{"CtrlBreak", SDLK_PAUSE, kCtrl, nothing()},
                      KeyPressCase{"PrintScreen", SDLK_PRINTSCREEN, kNone, nothing()},
                      KeyPressCase{"Menu", SDLK_APPLICATION, kNone, nothing()},
                      KeyPressCase{"MediaPlay", SDLK_AUDIOPLAY, kNone, nothing()}),
    caseName);

}  // namespace
}  // namespace morrowg1::window
