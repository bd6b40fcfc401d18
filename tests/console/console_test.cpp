#include "console/Console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>

#include "console/display/NoDisplay.h"
#include "console/errors/ProgramExit.h"
#include "console/input/RedirectedKeys.h"
#include "console/report/LineReport.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TerminalConsole.h"

namespace morrowg1::console {
namespace {

using testing::MatchesRegex;

int exitStatusOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
}

// A console with no terminal at all: the page lives only in memory, and the
// error report goes to standard output.
struct HeadlessConsole {
    explicit HeadlessConsole(bool keysTyped) : keys(clock, !keysTyped), console(parts(keysTyped)) {}

    ConsoleParts parts(bool keysTyped) {
        std::unique_ptr<KeySource> source;
        if (keysTyped) {
            source = std::make_unique<TerminalKeys>(keys, clock, false);
        } else {
            source = std::make_unique<RedirectedKeys>(keys);
        }
        return ConsoleParts{
            .makeDisplay = [this](TextScreen&) { return std::make_unique<NoDisplay>(clock); },
            .keys = std::move(source),
            .pictures = pictures,
            .errorReport = std::make_unique<LineReport>(output),
        };
    }

    FakeClock clock;
    ScriptedInput keys;
    StringOutput output;
    PicturesInMemory pictures;
    Console console;
};

struct PollCase {
    const char* name;
    std::string typed;
    std::vector<KeyString> polls;
};

class PollKeyTest : public testing::TestWithParam<PollCase> {};

TEST_P(PollKeyTest, ReturnsWaitingKeysOldestFirstThenNothing) {
    HeadlessConsole headless(true);
    headless.keys.add(GetParam().typed);
    for (const KeyString& expected : GetParam().polls) {
        EXPECT_EQ(headless.console.pollKey(), expected);
    }
    EXPECT_EQ(headless.console.pollKey(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PollKeyTest,
    testing::Values(PollCase{"Nothing", "", {}}, PollCase{"Letter", "a", {"a"}},
                    PollCase{"FunctionKey", "\x1bOP", {extendedKey(59)}},
                    PollCase{"CtrlC", "\x03", {"\x03"}}, PollCase{"TwoKeys", "xy", {"x", "y"}},
                    PollCase{"EnterAndUp", "\r\x1b[A", {"\r", extendedKey(72)}},
                    PollCase{"KeyWithoutACodeThenLetter",
                             "\x1b[1;5A"
                             "a",
                             {"", "a"}}),
    caseName);

TEST(PollKeyStreamTest, TakesOneByteAPollAndEndsNormallyAtTheEnd) {
    HeadlessConsole headless(false);
    headless.keys.add(
        "\x1b"
        "A");
    EXPECT_EQ(headless.console.pollKey(), "\x1b");
    EXPECT_EQ(headless.console.pollKey(), "A");
    EXPECT_EQ(exitStatusOf([&] { headless.console.pollKey(); }), kNormalExitStatus);
    EXPECT_EQ(headless.output.text, "");
}

// A console on an emulated terminal whose keys come from a pipe; the shell
// left "z" in the top-left cell.
struct PipedConsole {
    PipedConsole() : pipe(clock, true), terminal(clock), console(parts()) {}

    ConsoleParts parts() {
        terminal.screen.feed("z");
        return ConsoleParts{
            .makeDisplay =
                [this](TextScreen& page) {
                    return std::make_unique<TerminalDisplay>(
                        terminal, clock, TerminalCapabilities{ColourMode::Standard16}, page,
                        nullptr);
                },
            .keys = std::make_unique<RedirectedKeys>(pipe),
            .pictures = pictures,
            .errorReport = std::make_unique<ErrorPrompt>(),
        };
    }

    FakeClock clock;
    ScriptedInput pipe;
    EmulatedTerminal terminal;
    PicturesInMemory pictures;
    Console console;
};

struct SlowPipeCase {
    const char* name;
    // The byte is there from this read of the pipe on: 0 when it waits already.
    int arrivesAtRead;
};

class SlowPipeTest : public testing::TestWithParam<SlowPipeCase> {};

TEST_P(SlowPipeTest, APollWaitsForTheNextByteWithTheTerminalKeptUpToDate) {
    PipedConsole piped;
    TextScreen& screen = piped.console.screen();
    screen.writePageBytes(0, std::array<std::uint8_t, 2>{'b', 0x8F});
    std::set<std::string> blinkingCellSeen;
    piped.terminal.onWrite = [&](const VirtualTerminal& shown) {
        blinkingCellSeen.insert(shown.rowText(1));
    };
    piped.pipe.add("q", GetParam().arrivesAtRead);
    const TimePoint start = piped.clock.now();
    EXPECT_EQ(piped.console.pollKey(), "q");
    const auto waited = piped.clock.now() - start;
    if (GetParam().arrivesAtRead == 0) {
        EXPECT_LT(waited, std::chrono::milliseconds(20));
        EXPECT_EQ(blinkingCellSeen, (std::set<std::string>{"z", "b"}));
    } else {
        // Frames went on at their pace: the blinking cell showed both phases.
        EXPECT_GE(waited, std::chrono::milliseconds(GetParam().arrivesAtRead * 16));
        EXPECT_EQ(blinkingCellSeen, (std::set<std::string>{"z", "b", ""}));
    }
    EXPECT_EQ(exitStatusOf([&] { piped.console.pollKey(); }), kNormalExitStatus);
}

INSTANTIATE_TEST_SUITE_P(Pipes, SlowPipeTest,
                         testing::Values(SlowPipeCase{"ByteAlreadyThere", 0},
                                         SlowPipeCase{"ByteASecondLate", 60}),
                         caseName);

// Keys typed on the terminal while keys come from a file are not keys, and
// are not left for the shell either: they go with the cursor report.
TEST(PipedKeysTest, TypingOnTheTerminalIsTakenAwayWithTheCursorReport) {
    PipedConsole piped;
    piped.terminal.keys.add("typed on the terminal");
    piped.pipe.add("q");
    EXPECT_EQ(piped.console.pollKey(), "q");
    EXPECT_TRUE(piped.terminal.keys.exhausted());
}

TEST(StopWithErrorTest, RedirectedOutputGetsTheReportAsCrlfLinesAndStatusOne) {
    HeadlessConsole headless(false);
    const int status = exitStatusOf([&] {
        headless.console.stopWithError(53, ErrorLocation{0x0ABC, 0x0012});
    });
    EXPECT_EQ(status, kErrorExitStatus);
    EXPECT_EQ(headless.output.text,
              "\r\nFile not found in module MORROWG1 at address 0ABC:0012\r\n");
    EXPECT_EQ(headless.keys.reads(), 0) << "no wait when input is not the console";
}

TEST(StopWithErrorTest, AnOutOfRangeOperationStopsWithIllegalFunctionCall) {
    HeadlessConsole headless(false);
    const int status = exitStatusOf([&] { headless.console.screen().placeCursor(26, 1); });
    EXPECT_EQ(status, kErrorExitStatus);
    EXPECT_THAT(headless.output.text,
                MatchesRegex("\r\nIllegal function call in module MORROWG1 at address "
                             "[0-9A-F]{4}:[0-9A-F]{4}\r\n"));
}

TEST(StopWithErrorTest, OnTheConsoleThePromptWaitsForOneKeyAndThePageScrolls) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    screen.placeCursor(25, 80);
    screen.printText(" ");
    run.terminal.keys.add("k", 5);  // typed while the prompt waits
    const int status = exitStatusOf([&] {
        run.console.stopWithError(53, ErrorLocation{0x1234, 0x00AB});
    });
    EXPECT_EQ(status, kErrorExitStatus);
    const VirtualTerminal& shown = run.terminal.screen;
    EXPECT_EQ(shown.rowText(22), "File not found in module MORROWG1 at address 1234:00AB");
    EXPECT_EQ(shown.rowText(23), "");
    EXPECT_EQ(shown.rowText(24), "Hit any key to return to system");
    EXPECT_EQ(shown.rowText(25), "");
    EXPECT_TRUE(shown.cursorVisible());
    EXPECT_TRUE(run.terminal.keys.exhausted());
}

TEST(StopWithErrorTest, KeysTypedBeforeThePromptAreDiscarded) {
    TerminalConsole run;
    run.console.screen().placeCursor(1, 1);
    run.terminal.keys.add("early" + std::string(1000, 'e'));
    run.terminal.keys.add("k", 40);
    exitStatusOf([&] { run.console.stopWithError(54, ErrorLocation{}); });
    EXPECT_TRUE(run.terminal.keys.exhausted()) << "the wait ended on the late key";
    EXPECT_EQ(run.terminal.screen.rowText(2),
              "Bad file mode in module MORROWG1 at address 0000:0000");
}

TEST(StopWithErrorTest, BeforeAnyScreenOperationTheReportStartsOnTheStartRow) {
    // A shell left its prompt on row 3 and the cursor on row 4.
    TerminalConsole run("\x1b[3;1Huser@host:~$ morrowg1\x1b[4;1H");
    run.terminal.keys.add("k", 5);
    exitStatusOf([&] { run.console.stopWithError(53, ErrorLocation{}); });
    const VirtualTerminal& shown = run.terminal.screen;
    EXPECT_EQ(shown.rowText(3), "user@host:~$ morrowg1") << "untouched";
    EXPECT_EQ(shown.rowText(5), "File not found in module MORROWG1 at address 0000:0000");
    EXPECT_EQ(shown.rowText(7), "Hit any key to return to system");
    EXPECT_EQ(shown.cursor(), (TerminalCursor{8, 1}));
}

TEST(EndProgramTest, BlanksRowTwentyFiveAndShowsTheCursorAtTheCursorPosition) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    screen.placeCursor(25, 1);
    screen.printText("status line");
    screen.placeCursor(23, 26);
    EXPECT_EQ(exitStatusOf([&] { run.console.endProgram(); }), kNormalExitStatus);
    EXPECT_EQ(run.terminal.screen.rowText(25), "");
    EXPECT_TRUE(run.terminal.screen.cursorVisible());
    EXPECT_EQ(run.terminal.screen.cursor(), (TerminalCursor{23, 26}));
    EXPECT_EQ(run.output.text, "");
}

TEST(EndProgramTest, TouchesNothingWhenNothingWasDrawn) {
    TerminalConsole run("some text");
    EXPECT_EQ(exitStatusOf([&] { run.console.endProgram(); }), kNormalExitStatus);
    EXPECT_EQ(run.terminal.received, "");
}

TEST(PresentingTest, TheScreenIsUpToDateAtEveryPoll) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    screen.placeCursor(12, 28);
    screen.printLine("   Welcome, welcome. I see");
    run.console.pollKey();
    EXPECT_EQ(run.terminal.screen.rowText(12),
              "                              Welcome, welcome. I see");
    EXPECT_FALSE(run.terminal.screen.cursorVisible());
}

TEST(PresentingTest, TheFirstOperationThatMovesTheCursorHidesIt) {
    TerminalConsole run("\x1b[7;3H");
    TextScreen& screen = run.console.screen();
    screen.setForeground(15);
    screen.writePageBytes(0, std::array<std::uint8_t, 2>{'z', 0x0F});
    run.console.pollKey();
    EXPECT_TRUE(run.terminal.screen.cursorVisible()) << "a colour setting moves no cursor";
    EXPECT_EQ(run.terminal.screen.cursor(), (TerminalCursor{7, 3}));
    screen.placeCursor(1, 1);
    run.console.pollKey();
    EXPECT_FALSE(run.terminal.screen.cursorVisible());
}

TEST(PresentingTest, StartOnRowTwentyFiveScrollsOnFirstUse) {
    TerminalConsole run("\x1b[25;1H");
    TextScreen& screen = run.console.screen();
    screen.placeCursor(1, 1);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_TRUE(screen.scrollOnFirstUse());
    EXPECT_EQ(screen.startRow(), 25);
}

// The wipe's last frame is slept by whatever follows it, here the picture.
TEST(PacingTest, AFullScreenWipeTakesAboutHalfASecondOnATerminal) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    const TimePoint start = run.clock.now();
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= kPageColumns; ++column) {
            screen.placeCursor(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
            screen.printText(" ");
        }
    }
    screen.writePageBytes(0, std::vector<std::uint8_t>(kPageBytes, 'p'));
    const auto elapsed = run.clock.now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(495));
    EXPECT_LE(elapsed, std::chrono::milliseconds(505));
}

TEST(PacingTest, APromptFrameReachesTheTerminalWholeEvenAfterAStall) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    run.console.pollKey();
    const std::size_t before = run.terminal.received.size();
    run.clock.advance(std::chrono::milliseconds(50));
    screen.placeCursor(23, 1);
    for (const char glyph : std::string_view("Press any key to continue")) {
        screen.printText(std::string(1, glyph));
    }
    EXPECT_EQ(run.terminal.received.size(), before) << "nothing shown halfway";
    run.console.pollKey();
    EXPECT_EQ(run.terminal.screen.rowText(23), "Press any key to continue");
}

TEST(PacingTest, AWipeShowsItsProgressFrameByFrame) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    run.console.pollKey();
    for (int column = 1; column <= kPageColumns; ++column) {
        screen.placeCursor(1, static_cast<std::int16_t>(column));
        screen.printText("x");
    }
    // 80 cells take 20 ms: the first frame's worth is on the terminal already.
    EXPECT_THAT(run.terminal.screen.rowText(1), testing::StartsWith(std::string(60, 'x')));
}

TEST(PacingTest, ThePictureAfterAWipeWaitsUntilTheWipeHasShownWhole) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    run.console.pollKey();
    std::vector<std::string> rowOneSeen;
    run.terminal.onWrite = [&](const VirtualTerminal& shown) {
        rowOneSeen.push_back(shown.rowText(1));
    };
    for (int column = 1; column <= kPageColumns; ++column) {
        screen.placeCursor(1, static_cast<std::int16_t>(column));
        screen.printText("x");
    }
    const std::vector<std::uint8_t> picture(kPageBytes, 'p');
    screen.writePageBytes(0, picture);
    run.console.pollKey();
    ASSERT_GE(rowOneSeen.size(), 2U);
    EXPECT_EQ(rowOneSeen[rowOneSeen.size() - 2], std::string(kPageColumns, 'x'));
    EXPECT_EQ(rowOneSeen.back(), std::string(kPageColumns, 'p'));
}

TEST(PacingTest, NothingIsPacedWithoutATerminal) {
    HeadlessConsole headless(true);
    const TimePoint start = headless.clock.now();
    for (int i = 0; i < 100; ++i) {
        headless.console.screen().printText("x");
        headless.console.pollKey();
    }
    EXPECT_EQ(headless.clock.now(), start);
}

TEST(PacingTest, PollsBetweenDrawingFollowASixtyHertzGrid) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    run.console.pollKey();
    const TimePoint start = run.clock.now();
    for (int i = 0; i < 60; ++i) {
        screen.placeCursor(1, 1);
        screen.printText(i % 2 == 0 ? "x" : "y");
        run.console.pollKey();
    }
    const auto elapsed = run.clock.now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(990));
    EXPECT_LE(elapsed, std::chrono::milliseconds(1010));
}

}  // namespace
}  // namespace morrowg1::console
