// When the console wakes on a terminal, on the fake clock: a poll waits for
// the next frame only while something shown changes, a still page waits for
// a key (or a blink phase), and drawing sleeps at most once a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/display/Pacing.h"
#include "console/page/Palette.h"
#include "tests/support/CaseName.h"
#include "tests/support/TerminalConsole.h"

namespace morrowg1::console {
namespace {

using namespace std::chrono_literals;

constexpr Duration kFrame = std::chrono::duration_cast<Duration>(16667us);
constexpr Duration kBlinkPhase = std::chrono::duration_cast<Duration>(267ms);
constexpr std::uint8_t kBlinkingWhite = 0x8F;

// A page of 'p' in light grey, one cell blinking if asked, put on the
// terminal by a poll, with the cursor hidden for good.
void showPicture(TerminalConsole& run, bool withBlinkingCell) {
    std::vector<std::uint8_t> picture;
    for (int cell = 0; cell < kCellCount; ++cell) {
        picture.push_back('p');
        picture.push_back(cell == 0 && withBlinkingCell ? kBlinkingWhite : 0x07);
    }
    run.console.screen().writePageBytes(0, picture);
    run.console.screen().placeCursor(1, 1);
    run.console.pollKey();
}

enum class Wait { NextFrame, NextBlinkPhase, AsLongAsItTakes };

struct WaitCase {
    const char* name;
    bool blinkingCell;
    std::optional<WindowSize> window;
    // Polls after the picture was shown, with nothing drawn in between.
    int stillPolls;
    bool drawBeforeThePoll;
    Wait expected;
};

class PollWaitTest : public testing::TestWithParam<WaitCase> {};

TEST_P(PollWaitTest, WaitsAsLongAsNothingShownCanChange) {
    const WaitCase& waitCase = GetParam();
    TerminalConsole run("", waitCase.window);
    showPicture(run, waitCase.blinkingCell);
    for (int poll = 0; poll < waitCase.stillPolls; ++poll) {
        // For a poll that waits for a key; one that waits for a frame
        // leaves it for the next.
        if (run.terminal.keys.exhausted()) {
            run.terminal.keys.add("a", 1'000'000);
        }
        run.console.pollKey();
    }
    if (waitCase.drawBeforeThePoll) {
        run.console.screen().printText("x");
    }
    // Arrives only for a read that waits as long as it takes.
    if (run.terminal.keys.exhausted()) {
        run.terminal.keys.add("k", 1'000'000);
    }
    const char32_t blinkingBefore = run.terminal.screen.glyph(1, 1);
    const TimePoint pollStart = run.clock.now();
    const KeyString key = run.console.pollKey();

    const std::optional<TimePoint> deadline = run.terminal.keys.deadlines.back();
    switch (waitCase.expected) {
        case Wait::NextFrame:
            ASSERT_TRUE(deadline.has_value());
            EXPECT_LE(*deadline - pollStart, kFrame);
            EXPECT_EQ(key, "");
            break;
        case Wait::NextBlinkPhase:
            ASSERT_TRUE(deadline.has_value());
            EXPECT_GT(*deadline - pollStart, kFrame);
            EXPECT_LE(*deadline - pollStart, kBlinkPhase);
            EXPECT_NE(run.terminal.screen.glyph(1, 1), blinkingBefore) << "the phase changed";
            EXPECT_EQ(key, "");
            break;
        case Wait::AsLongAsItTakes:
            EXPECT_FALSE(deadline.has_value());
            EXPECT_NE(key, "");
            EXPECT_EQ(run.clock.now(), pollStart) << "the key ended the wait at once";
            break;
    }
}

constexpr WindowSize kTooSmall{24, 80};

INSTANTIATE_TEST_SUITE_P(
    Pages, PollWaitTest,
    testing::Values(
        WaitCase{"JustChanged", false, std::nullopt, 0, true, Wait::NextFrame},
        WaitCase{"ChangedAgainAfterBeingStill", false, std::nullopt, 6, true, Wait::NextFrame},
        // The prompt's sweep dwells at its ends for two polls that draw
        // nothing, and must not stop there.
        WaitCase{"StillForThreePolls", false, std::nullopt, 2, false, Wait::NextFrame},
        WaitCase{"StillForLonger", false, std::nullopt, 3, false, Wait::AsLongAsItTakes},
        WaitCase{"StillWithABlinkingCell", true, std::nullopt, 3, false, Wait::NextBlinkPhase},
        WaitCase{"BlinkingUnseenInAWindowTooSmall", true, kTooSmall, 3, false,
                 Wait::AsLongAsItTakes}),
    caseName);

TEST(PollWaitTest, TheFirstOperationThatHidesTheCursorIsShownAtTheNextFrame) {
    TerminalConsole run("\x1b[7;3H");
    run.console.screen().writePageBytes(0, std::vector<std::uint8_t>{'z', 0x07});
    // Shown, then still for as long as the grid goes on.
    for (int poll = 0; poll < 4; ++poll) {
        run.console.pollKey();
    }
    ASSERT_TRUE(run.terminal.screen.cursorVisible());
    run.console.screen().placeCursor(1, 1);
    run.terminal.keys.add("k", 1'000'000);
    EXPECT_EQ(run.console.pollKey(), "");
    EXPECT_FALSE(run.terminal.screen.cursorVisible());
}

// 2000 cells at the PC's 4000 a second: a frame's worth drawn at once, then
// one sleep until the frame is due, which then shows it.
TEST(DrawingWakeTest, AWipeSleepsOnceAFrameAndShowsEachFrame) {
    TerminalConsole run;
    showPicture(run, false);
    TextScreen& screen = run.console.screen();
    std::vector<std::size_t> wipedCellsSeen;
    run.terminal.onWrite = [&](const VirtualTerminal& shown) {
        std::size_t wiped = 0;
        for (int row = 1; row <= kPageRows; ++row) {
            for (int column = 1; column <= kPageColumns; ++column) {
                wiped += shown.glyph(row, column) == U' ' ? 1 : 0;
            }
        }
        wipedCellsSeen.push_back(wiped);
    };
    run.clock.sleeps.clear();
    const TimePoint start = run.clock.now();
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= kPageColumns; ++column) {
            screen.placeCursor(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
            screen.printText(" ");
        }
    }
    screen.writePageBytes(0, std::vector<std::uint8_t>(kPageBytes, 'q'));

    EXPECT_NEAR(std::chrono::duration<double>(run.clock.now() - start).count(), 0.5, 0.005);
    // The last sleep is the picture waiting for the wipe's last cells.
    ASSERT_FALSE(run.clock.sleeps.empty());
    for (std::size_t index = 0; index < run.clock.sleeps.size(); ++index) {
        const Duration sleep = run.clock.sleeps[index];
        if (index + 1 < run.clock.sleeps.size()) {
            EXPECT_GE(sleep, kFrame - 1ms) << "sleep " << index;
        }
        EXPECT_LE(sleep, kFrame + kFrame / 2) << "sleep " << index;
    }
    // A frame after every sleep, the wipe growing by a frame's worth.
    ASSERT_GE(wipedCellsSeen.size(), run.clock.sleeps.size());
    for (std::size_t frame = 1; frame < run.clock.sleeps.size(); ++frame) {
        EXPECT_GT(wipedCellsSeen[frame], wipedCellsSeen[frame - 1]);
    }
}

// A prompt frame is 25 one-cell prints: well under a frame's worth, drawn
// without a sleep; the poll after it is the frame's one wake-up.
TEST(DrawingWakeTest, ShimmerStepsWakeOnceAFrame) {
    TerminalConsole run;
    showPicture(run, false);
    TextScreen& screen = run.console.screen();
    run.clock.sleeps.clear();
    const TimePoint start = run.clock.now();
    constexpr int kSteps = 60;
    for (int step = 0; step < kSteps; ++step) {
        screen.placeCursor(23, 1);
        const std::size_t sleepsBefore = run.clock.sleeps.size();
        for (int glyph = 0; glyph < 25; ++glyph) {
            screen.setForeground(glyph == step % 25 ? 15 : 8);
            screen.printText("P");
        }
        EXPECT_EQ(run.clock.sleeps.size(), sleepsBefore) << "drawing slept at step " << step;
        run.console.pollKey();
        EXPECT_EQ(run.clock.sleeps.size(), sleepsBefore + 1) << "step " << step;
    }
    EXPECT_NEAR(std::chrono::duration<double>(run.clock.now() - start).count(), 1.0, 0.02);
    // The last step's bright glyph is on the terminal.
    EXPECT_EQ(run.terminal.screen.cell(23, (kSteps - 1) % 25 + 1).foregroundIndex,
              ansiColourOf(15));
}

// A still page with a blinking cell: after the grid's last frames the polls
// sleep from one phase to the next, 16 frames of the grid apart.
TEST(BlinkWakeTest, ABlinkingCellChangesPhaseEvery267Milliseconds) {
    TerminalConsole run;
    const TimePoint start = run.clock.now();
    showPicture(run, true);
    char32_t shownGlyph = run.terminal.screen.glyph(1, 1);
    std::vector<Duration> phaseChanges;
    run.terminal.onWrite = [&](const VirtualTerminal& shown) {
        if (shown.glyph(1, 1) != shownGlyph) {
            shownGlyph = shown.glyph(1, 1);
            phaseChanges.push_back(run.clock.now() - start);
        }
    };
    run.terminal.keys.add("k", 1'000'000);
    for (int poll = 0; poll < kStillPollsOnTheGrid + 4; ++poll) {
        EXPECT_EQ(run.console.pollKey(), "") << "poll " << poll;
    }
    EXPECT_EQ(phaseChanges, (std::vector<Duration>{kBlinkPhase, 2 * kBlinkPhase, 3 * kBlinkPhase,
                                                   4 * kBlinkPhase}));
}

struct CursorQueryCase {
    const char* name;
    bool terminalAnswers;
    // What the first poll waits for the answer.
    Duration wait;
    // Where the page's text starts: the shell's cursor row when the
    // terminal told it.
    int startRow;
};

// A terminal that knows the query answers at once; one that does not is
// given a fifth of a second, and the page then starts on the top row.
class CursorQueryTest : public testing::TestWithParam<CursorQueryCase> {};

TEST_P(CursorQueryTest, WaitsForTheCursorsPlaceAFifthOfASecondAtMost) {
    const CursorQueryCase& queryCase = GetParam();
    TerminalConsole run("\x1b[9;1Huser@host:~$ morrowg1\r\n");
    run.terminal.answersQueries = queryCase.terminalAnswers;
    const TimePoint start = run.clock.now();
    run.console.pollKey();
    EXPECT_EQ(run.terminal.received.substr(0, 4), "\x1b[6n");
    EXPECT_EQ(run.clock.now() - start, queryCase.wait);
    EXPECT_EQ(run.console.screen().startRow(), queryCase.startRow);
}

INSTANTIATE_TEST_SUITE_P(Terminals, CursorQueryTest,
                         testing::Values(CursorQueryCase{"Answering", true, Duration::zero(), 10},
                                         CursorQueryCase{"Silent", false, 200ms, 1}),
                         caseName);

}  // namespace
}  // namespace morrowg1::console
