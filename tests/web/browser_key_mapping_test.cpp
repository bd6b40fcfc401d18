// KeyboardEvents as the PC keys the terminal and the window give for the
// same keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/keys/KeyString.h"
#include "tests/support/CaseName.h"
#include "web/BrowserKeyMapping.h"

namespace morrowg1::web {
namespace {

using console::caseName;
using console::KeyString;

// A key without a character is two characters long: a zero, then the scan code. F1 is 0 and 59.
KeyString scanCode(int code) {
    return KeyString{'\0', static_cast<char>(code)};
}
// The parentheses matter: they mean one copy of the character, while braces would make a string of
// two characters, the first with the value 1.
KeyString character(int code) {
    return KeyString(1, static_cast<char>(code));
}

struct BrowserKeyCase {
    std::string name;
    // The cases name just the fields they set, and the rest keep their defaults. Designated
    // initializers must follow the order in which BrowserKeyEvent declares its fields.
    BrowserKeyEvent event;
    // Two results without a character are kept apart: nullopt means the event gives no key at all,
    // while an empty KeyString means a key that carries nothing, as for a character outside code
    // page 437.
    std::optional<KeyString> expected;
};

// Has to be in the namespace of BrowserKeyCase for GoogleTest to find it.
void PrintTo(const BrowserKeyCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Writes the bytes as numbers, since a key may hold a zero or a control character. Scan code 72
// reads "key 0 72", and an empty KeyString just "key", which differs from "no key".
std::string describe(const std::optional<KeyString>& key) {
    if (!key) {
        return "no key";
    }
    std::string text = "key";
    for (const char byte : *key) {
        // Through unsigned char, so that 0x82 shows as 130 and not as -126 where char is signed.
        text += ' ' + std::to_string(static_cast<unsigned char>(byte));
    }
    return text;
}

class BrowserKeyTest : public ::testing::TestWithParam<BrowserKeyCase> {};

TEST_P(BrowserKeyTest, GivesThePcKey) {
    const BrowserKeyCase& testCase = GetParam();
    const std::optional<KeyString> key = pcKeyOfBrowserKey(testCase.event);
    // Compares the optionals themselves, so nullopt does not equal an empty KeyString.
    EXPECT_EQ(key, testCase.expected)
        << describe(key) << " instead of " << describe(testCase.expected);
}

// Plain typing follows .key: the accented letter gives 0x82 although its .code is Digit2. With Alt
// the place counts: "!" on Digit1 gives scan code 120. Ctrl with a letter gives its number in the
// alphabet, so C is 3, with or without Shift. AltGraph arrives with ctrl and alt set too, and must
// win over both for "@" to be typed. Numpad7 gives the character 7 or scan code 71 depending on
// .key, which reflects NumLock. Keys pressed alone that only modify or lock give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeyTest,
    ::testing::Values(
        BrowserKeyCase{"Letter", {.key = "a", .code = "KeyA"}, character('a')},
        BrowserKeyCase{
            "ShiftedLetter", {.key = "A", .code = "KeyA", .shift = true}, character('A')},
        BrowserKeyCase{"Space", {.key = " ", .code = "Space"}, character(' ')},
        BrowserKeyCase{
            "AccentedLetterInCodePage437", {.key = "\xC3\xA9", .code = "Digit2"}, character(0x82)},
        BrowserKeyCase{
            "CharacterOutsideCodePage437", {.key = "\xE2\x82\xAC", .code = "KeyE"}, KeyString{}},
        BrowserKeyCase{"CtrlLetter", {.key = "c", .code = "KeyC", .ctrl = true}, character(3)},
        BrowserKeyCase{"CtrlShiftLetterFromItsPlace",
                       {.key = "C", .code = "KeyC", .shift = true, .ctrl = true},
                       character(3)},
        BrowserKeyCase{"AltLetter", {.key = "x", .code = "KeyX", .alt = true}, scanCode(45)},
        BrowserKeyCase{
            "AltDigitFromItsPlace", {.key = "!", .code = "Digit1", .alt = true}, scanCode(120)},
        BrowserKeyCase{"AltGraphTypesItsCharacter",
                       {.key = "@", .code = "KeyQ", .ctrl = true, .alt = true, .altGraph = true},
                       character('@')},
        BrowserKeyCase{"Enter", {.key = "Enter", .code = "Enter"}, character(13)},
        BrowserKeyCase{"Escape", {.key = "Escape", .code = "Escape"}, character(27)},
        BrowserKeyCase{"Backspace", {.key = "Backspace", .code = "Backspace"}, character(8)},
        BrowserKeyCase{"Tab", {.key = "Tab", .code = "Tab"}, character(9)},
        BrowserKeyCase{"ShiftTab", {.key = "Tab", .code = "Tab", .shift = true}, scanCode(15)},
        BrowserKeyCase{"F1", {.key = "F1", .code = "F1"}, scanCode(59)},
        BrowserKeyCase{"ShiftF1", {.key = "F1", .code = "F1", .shift = true}, scanCode(84)},
        BrowserKeyCase{"F12", {.key = "F12", .code = "F12"}, scanCode(134)},
        BrowserKeyCase{"ArrowUp", {.key = "ArrowUp", .code = "ArrowUp"}, scanCode(72)},
        BrowserKeyCase{"CtrlArrowLeft",
                       {.key = "ArrowLeft", .code = "ArrowLeft", .ctrl = true},
                       scanCode(115)},
        BrowserKeyCase{"Delete", {.key = "Delete", .code = "Delete"}, scanCode(83)},
        BrowserKeyCase{
            "KeypadDigit", {.key = "7", .code = "Numpad7", .numpad = true}, character('7')},
        BrowserKeyCase{"KeypadHomeWithoutNumLock",
                       {.key = "Home", .code = "Numpad7", .numpad = true},
                       scanCode(71)},
        BrowserKeyCase{"KeypadFiveWithoutNumLock",
                       {.key = "Clear", .code = "Numpad5", .numpad = true},
                       KeyString{}},
        BrowserKeyCase{
            "KeypadEnter", {.key = "Enter", .code = "NumpadEnter", .numpad = true}, character(13)},
        BrowserKeyCase{"CtrlPrintScreen",
                       {.key = "PrintScreen", .code = "PrintScreen", .ctrl = true},
                       scanCode(114)},
        BrowserKeyCase{
            "PrintScreenAlone", {.key = "PrintScreen", .code = "PrintScreen"}, std::nullopt},
        BrowserKeyCase{
            "ShiftAlone", {.key = "Shift", .code = "ShiftLeft", .shift = true}, std::nullopt},
        BrowserKeyCase{
            "NumLockAlone", {.key = "NumLock", .code = "NumLock", .numpad = true}, std::nullopt},
        BrowserKeyCase{"Pause", {.key = "Pause", .code = "Pause"}, std::nullopt},
        BrowserKeyCase{"DeadKey", {.key = "Dead", .code = "BracketLeft"}, std::nullopt},
        BrowserKeyCase{
            "MultimediaKey", {.key = "AudioVolumeUp", .code = "AudioVolumeUp"}, std::nullopt}),
    caseName);

}  // namespace
}  // namespace morrowg1::web
