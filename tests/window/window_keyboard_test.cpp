// The window's key presses and the text they type, in the order SDL gives
// them: each key once, whether its code comes from the press or the text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "window/WindowKeyboard.h"

namespace morrowg1::window {
namespace {

using console::caseName;
using console::KeyString;

// One step of a sequence, either a press or typed text. The text pointer alone decides which: key
// and modifiers are ignored when it is set, and it must point to something that outlives the case,
// as a literal does.
struct Event {
    SDL_Keycode key = 0;
    std::uint16_t modifiers = KMOD_NONE;
    const char* text = nullptr;  // a text event when set
};

Event press(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE) {
    return {key, modifiers, nullptr};
}
Event text(const char* typed) {
    return {0, KMOD_NONE, typed};
}

struct SequenceCase {
    const char* name;
    std::vector<Event> events;
    std::vector<KeyString> keys;
};

class WindowKeyboardTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(WindowKeyboardTest, QueuesEachKeyOnce) {
    // A keyboard of its own for each case, so a press still waiting for its text cannot affect the
    // next one.
    WindowKeyboard keyboard;
    for (const Event& event : GetParam().events) {
        if (event.text != nullptr) {
            keyboard.textTyped(event.text);
        } else {
            keyboard.keyPressed(event.key, event.modifiers);
        }
    }
    std::vector<KeyString> keys;
    // The queue is emptied only after the last event, so the comparison catches doubled, missing
    // and reordered keys alike.
    while (keyboard.hasKey()) {
        keys.push_back(keyboard.takeKey());
    }
    EXPECT_EQ(keys, GetParam().keys);
}

// Alt+X queues 0, 45 at the press, so the "x" that follows must add nothing. A plain Z queues
// nothing until its text comes, and the é typed after E becomes the single byte 0x82 of code page
// 437.
INSTANTIATE_TEST_SUITE_P(
    Sequences, WindowKeyboardTest,
    ::testing::Values(
        SequenceCase{"LetterAndItsText", {press(SDLK_a), text("a")}, {"a"}},
        SequenceCase{"ShiftThenLetter",
                     {press(SDLK_LSHIFT, KMOD_LSHIFT), press(SDLK_a, KMOD_LSHIFT), text("A")},
                     {"A"}},
        SequenceCase{"AltLetterSwallowsItsText",
                     {press(SDLK_LALT, KMOD_LALT), press(SDLK_x, KMOD_LALT), text("x")},
                     {KeyString{'\0', 45}}},
        SequenceCase{"CtrlLetterThenLetter",
                     {press(SDLK_c, KMOD_LCTRL), press(SDLK_b), text("b")},
                     {"\x03", "b"}},
        SequenceCase{"FunctionKeyThenText", {press(SDLK_F1), text("x")}, {KeyString{'\0', 59}}},
        SequenceCase{"TextWithoutAKeyIsNoKey", {text("q")}, {}},
        SequenceCase{
            "RepeatedLetter", {press(SDLK_z), text("z"), press(SDLK_z), text("z")}, {"z", "z"}},
        SequenceCase{"ComposedCharacter", {press(SDLK_e), text("\u00e9")}, {"\x82"}},
        SequenceCase{"KeyWithoutCodeIsAnEmptyKey", {press(SDLK_UP, KMOD_LCTRL)}, {""}},
        SequenceCase{"EnterAndEscape", {press(SDLK_RETURN), press(SDLK_ESCAPE)}, {"\r", "\x1b"}}),
    caseName);

// Both keys get their codes from the press, so two are waiting without any text event. The Tab
// afterwards shows that discarding empties the queue but leaves it usable.
TEST(WindowKeyboardDiscardTest, ThrowsAwayWhatWaits) {
    WindowKeyboard keyboard;
    keyboard.keyPressed(SDLK_F2, KMOD_NONE);
    keyboard.keyPressed(SDLK_RETURN, KMOD_NONE);
    keyboard.discardWaiting();
    EXPECT_FALSE(keyboard.hasKey());
    keyboard.keyPressed(SDLK_TAB, KMOD_NONE);
    ASSERT_TRUE(keyboard.hasKey());
    EXPECT_EQ(keyboard.takeKey(), "\t");
}

}  // namespace
}  // namespace morrowg1::window
