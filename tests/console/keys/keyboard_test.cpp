// The Esc grace on the fake clock: a read that ends inside a sequence waits
// for the rest, and a lone Esc becomes the Esc key only once it has waited
// out the grace.
#include "console/keys/Keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/FakePlatform.h"

namespace morrowg1::console {
namespace {

using namespace std::chrono_literals;

const std::string kEsc = "\x1b";
const KeyString kEscKey = characterKey(27);
const KeyString kUpKey = extendedKey(72);
const KeyString kF1Key = extendedKey(59);
const KeyString kAltOKey = extendedKey(24);

// Long enough for a terminal's sequence to arrive whole, short enough that
// nobody notices the Esc key wait (libtermkey waits as long).
constexpr Duration kGrace = 50ms;

std::vector<KeyString> takeKeys(Keyboard& keyboard) {
    std::vector<KeyString> keys;
    while (keyboard.hasKey()) {
        keys.push_back(keyboard.takeKey());
    }
    return keys;
}

struct GraceCase {
    const char* name;
    // Read at once; then the clock moves on by the pause and the keyboard
    // settles what waits.
    std::string first;
    Duration pause;
    std::vector<KeyString> keysAfterThePause;
    // Arrives after the pause; then the keyboard waits out any grace.
    std::string rest;
    std::vector<KeyString> keysAtTheEnd;
};

void PrintTo(const GraceCase& graceCase, std::ostream* out) {
    *out << graceCase.name;
}

const GraceCase kGraceCases[] = {
    {"LoneEscStillWaitsOneMillisecondBefore", kEsc, kGrace - 1ms, {}, "", {kEscKey}},
    {"LoneEscIsTheKeyOnceTheGraceHasPassed", kEsc, kGrace, {kEscKey}, "", {kEscKey}},
    {"ArrowCompletedWithinTheGrace", kEsc, kGrace - 1ms, {}, "[A", {kUpKey}},
    {"ArrowCutAfterItsIntroducer", kEsc + "[", kGrace - 1ms, {}, "A", {kUpKey}},
    {"FunctionKeyCompletedWithinTheGrace", kEsc + "O", kGrace - 1ms, {}, "P", {kF1Key}},
    // Too late to belong to the Esc: the bytes after it are keys of their own.
    {"AfterTheGraceTheRestIsCharacters",
     kEsc,
     kGrace,
     {kEscKey},
     "[A",
     {kEscKey, characterKey('['), characterKey('A')}},
    {"AfterTheGraceAnEscPrefixIsAlt",
     kEsc + "O",
     kGrace,
     {kAltOKey},
     "P",
     {kAltOKey, characterKey('P')}},
    {"AfterTheGraceAHalfSequenceIsDropped", kEsc + "[", kGrace, {}, "A", {characterKey('A')}},
};

class KeyboardGraceTest : public testing::TestWithParam<GraceCase> {};

TEST_P(KeyboardGraceTest, SettlesOnlyOnceTheGraceHasPassed) {
    const GraceCase& graceCase = GetParam();
    FakeClock clock;
    ScriptedInput input(clock);
    Keyboard keyboard(input, clock);

    input.add(graceCase.first);
    keyboard.pump(clock.now());
    clock.advance(graceCase.pause);
    keyboard.settle();
    std::vector<KeyString> keys = takeKeys(keyboard);
    EXPECT_EQ(keys, graceCase.keysAfterThePause);

    if (!graceCase.rest.empty()) {
        input.add(graceCase.rest);
        keyboard.pump(clock.now());
    }
    clock.advance(kGrace);
    keyboard.settle();
    for (KeyString& key : takeKeys(keyboard)) {
        keys.push_back(std::move(key));
    }
    EXPECT_EQ(keys, graceCase.keysAtTheEnd);
}

INSTANTIATE_TEST_SUITE_P(EscapeGrace, KeyboardGraceTest, testing::ValuesIn(kGraceCases), caseName);

// Waiting for keys with nothing else to wait for sleeps exactly the grace
// after the last byte, and not a moment before it gives the Esc.
TEST(KeyboardGraceWaitTest, LoneEscWaitsTheGraceFromItsArrival) {
    FakeClock clock;
    ScriptedInput input(clock);
    Keyboard keyboard(input, clock);
    input.add(kEsc);
    const TimePoint arrival = clock.now();
    keyboard.pump(arrival);
    ASSERT_FALSE(keyboard.hasKey());
    EXPECT_EQ(keyboard.settleDeadline(), arrival + kGrace);

    keyboard.waitForKeys(std::nullopt);
    EXPECT_EQ(clock.sleeps, (std::vector<Duration>{kGrace}));
    EXPECT_EQ(clock.now(), arrival + kGrace);
    EXPECT_EQ(takeKeys(keyboard), (std::vector<KeyString>{kEscKey}));
    EXPECT_EQ(keyboard.settleDeadline(), std::nullopt);
}

// The grace counts from the latest byte: a sequence that trickles in is
// waited for again after each piece.
TEST(KeyboardGraceWaitTest, EachPieceOfASequenceRestartsTheGrace) {
    FakeClock clock;
    ScriptedInput input(clock);
    Keyboard keyboard(input, clock);
    input.add(kEsc);
    keyboard.pump(clock.now());
    clock.advance(kGrace - 1ms);
    input.add("[1;");
    keyboard.pump(clock.now());
    EXPECT_EQ(keyboard.settleDeadline(), clock.now() + kGrace);
    clock.advance(kGrace - 1ms);
    keyboard.settle();
    EXPECT_FALSE(keyboard.hasKey());
    input.add("1A");
    keyboard.pump(clock.now());
    EXPECT_EQ(takeKeys(keyboard), (std::vector<KeyString>{kUpKey}));
}

}  // namespace
}  // namespace morrowg1::console
