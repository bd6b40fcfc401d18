/*
 * Runs the intro on a page in memory and compares that page, byte for byte, with expected pages
 * built here. Time is counted in key polls: a script says at which poll a key is found, and a
 * snapshot taken at each poll shows what had been drawn by then. The intro does not return, so its
 * end arrives as an exception that the tests catch. The later tests run the same intro through a
 * whole console: with keys from a pipe, on an emulated terminal, and with each part replaced by a
 * fake.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/display/NoDisplay.h"
#include "console/errors/ProgramExit.h"
#include "console/images/PicturesInMemory.h"
#include "console/images/ScreenImage.h"
#include "console/input/RedirectedKeys.h"
#include "console/input/TypedKeys.h"
#include "console/page/Palette.h"
#include "console/report/ErrorPrompt.h"
#include "console/report/LineReport.h"
#include "intro/IntroSequence.h"
#include "program/ConsoleServices.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HandMadeScreenImage.h"
#include "tests/support/IntroTexts.h"
#include "tests/support/PageCells.h"
#include "tests/support/PromptFrame.h"
#include "tests/support/ScriptedKeyPoll.h"
#include "tests/support/TerminalConsole.h"
#include "tests/support/ThrowingStop.h"

namespace morrowg1::intro {
namespace {

using console::Attribute;
using console::KeyString;
using console::kFirstCredit;
using console::kPromptText;
using console::kSecondCredit;
using console::kStoryColumn;
using console::kStoryPageOne;
using console::kStoryPageTwo;
using console::kStoryTopRow;
using console::PageBytes;
using console::PicturesInMemory;
using console::putPromptFrame;
using console::putText;
using console::StopCalled;
using console::TextScreen;
using console::ThrowingStop;
using program::ConsoleServices;

// The first shimmer leaves one of these two as the foreground colour, and the wipes, story pages
// and credits that follow are drawn in it.
constexpr int kBright = console::kPromptBright;
constexpr int kDark = console::kPromptDark;

// ---- Pages ---------------------------------------------------------------

void blankArea(PageBytes& page, const WipeArea& area, Attribute attribute) {
    console::fillCells(page, area.firstRow, area.lastRow, area.firstColumn, area.lastColumn,
                       attribute);
}

PageBytes blankPage(Attribute attribute) {
    PageBytes page{};
    blankArea(page, kWholeScreen, attribute);
    return page;
}

// Printable characters on coloured backgrounds, different in every cell and
// every picture, and never in a colour the intro draws with.
PageBytes picturePage(int number) {
    PageBytes page{};
    for (int cell = 0; cell < console::kCellCount; ++cell) {
        // Characters run from 33 to 122, so neither a space nor a zero byte occurs and a wiped
        // cell cannot be mistaken for a picture cell. Cell 0 of picture 2 gets character 33 + 26 =
        // 59 and attribute 2 << 4 | 1 = 33.
        const auto index = static_cast<std::size_t>(cell) * console::kBytesPerCell;
        page[index] = static_cast<std::uint8_t>(33 + (cell * 7 + number * 13) % 90);
        page[index + 1] = static_cast<std::uint8_t>(number << 4 | (1 + cell % 14));
    }
    return page;
}

// Takes the page by value and returns the changed copy. Only the cells under the text change, so
// the picture stays visible around and between the lines.
PageBytes withStoryPage(PageBytes page, std::span<const std::string_view> lines,
                        Attribute attribute) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        putText(page, kStoryTopRow + static_cast<int>(i), kStoryColumn, lines[i], attribute);
    }
    return page;
}

PageBytes pageOneShown(Attribute colour) {
    return withStoryPage(picturePage(2), kStoryPageOne, colour);
}

// The order matters: the box is blanked first, then the text goes over it. Outside the box picture
// 2 remains, since page two is told without loading it again.
PageBytes pageTwoShown(Attribute colour) {
    PageBytes page = picturePage(2);
    blankArea(page, kTextBox, colour);
    return withStoryPage(page, kStoryPageTwo, colour);
}

PageBytes creditsShown(Attribute colour) {
    PageBytes page = blankPage(colour);
    putText(page, 1, 1, kFirstCredit, colour);
    putText(page, 3, 1, kSecondCredit, colour);
    return page;
}

// ---- Picture files ---------------------------------------------------------

// The three pictures, in memory.
PicturesInMemory introPictures() {
    // The names must be those the intro asks for. A test that wants a missing file removes one by
    // the same name.
    PicturesInMemory pictures;
    for (int number = 1; number <= 3; ++number) {
        pictures.add("zor" + std::to_string(number) + ".bin",
                     console::handMadeScreenImage(picturePage(number)));
    }
    return pictures;
}

// ---- Test doubles ----------------------------------------------------------

struct ProgramEnded {};

// The real image loader; the page is kept as it was just before each load.
class RecordingServices final : public IntroServices {
  public:
    // Keeps references only, so the screen, the pictures and the stop must outlive this object.
    RecordingServices(TextScreen& screen, console::PictureSource& pictures, ThrowingStop& stop)
        : screen_(screen), pictures_(pictures), stop_(stop) {}

    void loadScreenImage(std::string_view fileName, std::source_location caller) override {
        // Page and name are noted before the load is tried. A load that fails is therefore still
        // in the list, and pagesBeforeLoad[1] is the page as the wipe before the second picture
        // left it.
        pagesBeforeLoad.push_back(screen_.page());
        loaded.emplace_back(fileName);
        console::loadScreenImage(screen_, pictures_, stop_, fileName, caller);
    }

    // Must not return, so it throws. The exception unwinds the intro back to the test, which can
    // then look at the screen.
    [[noreturn]] void endProgram() override {
        ++ends;
        throw ProgramEnded{};
    }

    std::vector<PageBytes> pagesBeforeLoad;
    std::vector<std::string> loaded;
    int ends = 0;

  private:
    TextScreen& screen_;
    console::PictureSource& pictures_;
    ThrowingStop& stop_;
};

// Which cell each print went to, in order.
class PrintedCells final : public console::PageListener {
  public:
    void firstUse() override {}
    // The two lists grow together: entry i of each describes the same change. The wipe test reads
    // from them the order of the cells and the size of each print.
    void bytesChanged(std::size_t firstByte, std::size_t byteCount) override {
        offsets.push_back(firstByte);
        sizes.push_back(byteCount);
    }
    void rowsScrolled(int, int) override { ++scrolls; }
    void charactersPrinted(std::size_t count) override { characters += count; }

    std::vector<std::size_t> offsets;
    std::vector<std::size_t> sizes;
    int scrolls = 0;
    std::size_t characters = 0;
};

// Holds copies, so later drawing cannot alter it. The last two numbers are running totals; the
// difference between two snapshots tells what happened between their polls.
struct PollSnapshot {
    PageBytes page;
    int foreground;
    int cursorRow;
    int cursorColumn;
    std::size_t loads;
    std::size_t charactersPrinted;
};

using ScriptedKeys = console::ScriptedKeyPoll<PollSnapshot>;

// The screen as each poll finds it.
ScriptedKeys scriptedKeys(const TextScreen& screen, const RecordingServices& services,
                          const PrintedCells& printed, std::map<int, KeyString> keysAtPoll) {
    // The snapshot function refers to the screen, services and counters, so all three must outlive
    // the returned keys.
    return ScriptedKeys(
        [&] {
            return PollSnapshot{screen.page(),         screen.foreground(),    screen.cursorRow(),
                                screen.cursorColumn(), services.loaded.size(), printed.characters};
        },
        std::move(keysAtPoll));
}

class IntroSequenceTest : public ::testing::Test {
  protected:
    ScriptedKeys runIntro(std::map<int, KeyString> keysAtPoll) {
        ScriptedKeys keys = scriptedKeys(screen, services, printed, std::move(keysAtPoll));
        IntroStages stages(screen, keys, services);
        // Only the normal end satisfies this. A StopCalled from a failed load would be the wrong
        // exception and fail the test.
        EXPECT_THROW(stages.run(), ProgramEnded);
        finalShimmerPos = stages.state().shimmerPos;
        return keys;
    }

    PicturesInMemory pictures = introPictures();
    // Members are built in this order: the screen needs stop and printed, and the services need
    // the screen and the pictures, so those must come first.
    ThrowingStop stop;
    PrintedCells printed;
    TextScreen screen{stop, printed};
    RecordingServices services{screen, pictures, stop};
    // Stays at -1, which no run leaves, until runIntro has finished.
    int finalShimmerPos = -1;
};

// ---- The whole sequence ------------------------------------------------------

struct SequenceCase {
    const char* name;
    // The poll of the first shimmer run that takes its key, and so where
    // that run leaves the highlight.
    int firstShimmerPolls;
    // Tells which frame, if any, is drawn after the key is taken: positions 1 to 24 have one, 0
    // and 25 have none.
    int firstRunEndPos;
    // Polls taken by each of the three waits; only the last one finds a key.
    std::array<int, 3> waitPolls;
    int secondShimmerPolls;
    // Dark after a frame up to 23, bright after frame 24. At 25 nothing is drawn, so the bright of
    // frame 24 stays.
    int colourBetweenRuns;
    // The second run starts from where the first one stopped and heads right again, whichever way
    // the first was going: 10 on the way left becomes 11.
    int finalPos;
    // The frame on row 23 at the end; 0 when the second run drew none.
    int finalFrame;
};

// Makes the test framework name the case in its messages instead of printing its bytes.
void PrintTo(const SequenceCase& run, std::ostream* out) {
    *out << run.name;
}

class IntroSequenceRunTest : public IntroSequenceTest,
                             public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(IntroSequenceRunTest, RunsTheStagesInOrderInTheColourTheFirstRunLeft) {
    const SequenceCase& run = GetParam();
    const auto colour = static_cast<Attribute>(run.colourBetweenRuns);

    // Poll numbers at which each wait and the second run end.
    const int firstWaitEnd = run.firstShimmerPolls + run.waitPolls[0];
    // Polls are numbered through the whole run, so each end is the one before plus the polls of
    // the next stage. At23 has 23 polls, waits of 2, 1 and 3, and a last run of 1: the keys come
    // at polls 23, 25, 26, 29 and 30.
    const int secondWaitEnd = firstWaitEnd + run.waitPolls[1];
    const int thirdWaitEnd = secondWaitEnd + run.waitPolls[2];
    const int lastPoll = thirdWaitEnd + run.secondShimmerPolls;
    // Every stage takes at least one poll, so the poll numbers differ and no key overwrites
    // another in the map. An extended key and character 3 are among them because they must end a
    // wait like any letter.
    const auto keys = runIntro({{run.firstShimmerPolls, console::characterKey('a')},
                                {firstWaitEnd, console::characterKey('b')},
                                {secondWaitEnd, console::extendedKey(0x3B)},
                                {thirdWaitEnd, console::characterKey(3)},
                                {lastPoll, console::characterKey('e')}});

    // The exact count shows that no stage polled once too often. It is an ASSERT because the loop
    // below indexes up to lastPoll.
    ASSERT_EQ(keys.snapshots.size(), static_cast<std::size_t>(lastPoll));
    EXPECT_EQ(services.loaded, (std::vector<std::string>{"zor1.bin", "zor2.bin", "zor3.bin"}));
    EXPECT_EQ(services.ends, 1);

    // The full-screen wipes leave nothing but spaces in that colour.
    ASSERT_EQ(services.pagesBeforeLoad.size(), 3U);
    // Entry 0 is the page before the first picture and is not checked; entries 1 and 2 are what
    // the two wipes before the later pictures left.
    EXPECT_EQ(services.pagesBeforeLoad[1], blankPage(colour));
    EXPECT_EQ(services.pagesBeforeLoad[2], blankPage(colour));

    for (int poll = 1; poll <= lastPoll; ++poll) {
        SCOPED_TRACE("poll " + std::to_string(poll));
        // Polls count from 1, snapshots from 0.
        const PollSnapshot& seen = keys.snapshots[static_cast<std::size_t>(poll - 1)];
        if (poll <= run.firstShimmerPolls) {
            EXPECT_EQ(seen.loads, 1U);
            // The first poll comes before the first placement.
            EXPECT_EQ(seen.cursorRow, poll == 1 ? 1 : 23);
            continue;
        }
        EXPECT_EQ(seen.foreground, run.colourBetweenRuns);
        if (poll <= firstWaitEnd) {
            EXPECT_EQ(seen.page, pageOneShown(colour));
            EXPECT_EQ(seen.cursorRow, 24);
        } else if (poll <= secondWaitEnd) {
            EXPECT_EQ(seen.page, pageTwoShown(colour));
            EXPECT_EQ(seen.cursorRow, 22);
        } else if (poll <= thirdWaitEnd) {
            EXPECT_EQ(seen.loads, 3U);
            EXPECT_EQ(seen.page, picturePage(3));
        } else if (poll == thirdWaitEnd + 1) {
            // Only the first poll of the second run sees the bare credits. After it the prompt
            // frame may already be drawn over the page.
            EXPECT_EQ(seen.page, creditsShown(colour));
            EXPECT_EQ(seen.cursorRow, 5);
            EXPECT_EQ(seen.cursorColumn, 1);
        }
    }

    // Nothing is drawn between the polls of a wait; between them a wipe
    // prints one character per cell, and the pages and credits theirs.
    const auto printedAt = [&](int poll) {
        return keys.snapshots[static_cast<std::size_t>(poll - 1)].charactersPrinted;
    };
    const auto charactersIn = [](std::span<const std::string_view> lines) {
        std::size_t count = 0;
        for (const std::string_view line : lines) {
            count += line.size();
        }
        return count;
    };
    // Equal totals at the first and last poll of a wait mean that nothing was printed in it, not
    // even the same text again.
    EXPECT_EQ(printedAt(firstWaitEnd), printedAt(run.firstShimmerPolls + 1));
    // 372 is the text box: 12 rows of 31 columns.
    EXPECT_EQ(printedAt(firstWaitEnd + 1) - printedAt(firstWaitEnd),
              372 + charactersIn(kStoryPageTwo));
    // Just the 80 x 25 cells of the wipe: loading the third picture adds nothing to the count of
    // printed characters.
    EXPECT_EQ(printedAt(secondWaitEnd + 1) - printedAt(secondWaitEnd), 2000U);
    EXPECT_EQ(printedAt(thirdWaitEnd), printedAt(secondWaitEnd + 1));
    EXPECT_EQ(printedAt(thirdWaitEnd + 1) - printedAt(thirdWaitEnd),
              2000 + kFirstCredit.size() + kSecondCredit.size());
    // The shimmer finishes the step in which it takes the key, so the 25 glyphs of its last frame
    // are printed after that poll's snapshot. At position 0 or 25 there is no frame and they are
    // missing from the sum.
    const bool lastIterationDrew = run.firstRunEndPos >= 1 && run.firstRunEndPos <= 24;
    EXPECT_EQ(printedAt(run.firstShimmerPolls + 1) - printedAt(run.firstShimmerPolls),
              (lastIterationDrew ? 25U : 0U) + 2000 + charactersIn(kStoryPageOne));

    PageBytes finalPage = creditsShown(colour);
    // Frame 0 stands for no frame; the expected page is then the credits alone.
    if (run.finalFrame != 0) {
        putPromptFrame(finalPage, run.finalFrame);
    }
    EXPECT_EQ(screen.page(), finalPage);
    EXPECT_EQ(finalShimmerPos, run.finalPos);
    // The credits leave the cursor on row 5, so row 23 shows that the second run placed it there,
    // even in the cases where it printed no frame.
    EXPECT_EQ(screen.cursorRow(), 23);
}

// The highlight is at p for polls 1 to 25, stays at 25 for poll 26, then goes back as 51 - p: poll
// 27 gives 24, poll 41 gives 10, poll 51 gives 0. In At24SecondRunSweeps the second run goes on
// from 24 through 25, 25 and 24 to 23, so it turns at the edge and ends on frame 23.
INSTANTIATE_TEST_SUITE_P(
    FirstRunEnds, IntroSequenceRunTest,
    ::testing::Values(
        // Two quick keys: the wait after page 1 ends at its first poll.
        SequenceCase{"At1", 1, 1, {1, 1, 1}, 1, kDark, 2, 2},
        SequenceCase{"At23", 23, 23, {2, 1, 3}, 1, kDark, 24, 24},
        SequenceCase{"At24", 24, 24, {1, 2, 1}, 1, kBright, 25, 0},
        SequenceCase{"At25Rightwards", 25, 25, {1, 1, 1}, 1, kBright, 25, 0},
        SequenceCase{"At25Turning", 26, 25, {3, 1, 1}, 1, kBright, 25, 0},
        SequenceCase{"At24Leftwards", 27, 24, {1, 1, 1}, 1, kBright, 25, 0},
        SequenceCase{"At10Leftwards", 41, 10, {1, 1, 2}, 1, kDark, 11, 11},
        SequenceCase{"At0", 51, 0, {1, 1, 1}, 1, kDark, 1, 1},
        SequenceCase{"At24SecondRunSweeps", 24, 24, {1, 1, 1}, 4, kBright, 23, 23},
        SequenceCase{"At10SecondRunSweeps", 41, 10, {1, 1, 1}, 3, kDark, 13, 13}),
    console::caseName);

TEST_F(IntroSequenceTest, MissingSecondPictureStopsAfterTheFirstWipe) {
    pictures.remove("zor2.bin");
    // The key at poll 5 leaves the highlight at 5, so the wipe that follows is dark.
    ScriptedKeys keys = scriptedKeys(screen, services, printed, {{5, console::characterKey('a')}});
    IntroStages stages(screen, keys, services);
    // A try block instead of EXPECT_THROW, so that the error number can be read. Any other
    // exception passes through and fails the test.
    try {
        stages.run();
        ADD_FAILURE() << "the intro went on";
    } catch (const StopCalled& stopped) {
        EXPECT_EQ(stopped.errorNumber, 53);
    }
    // Five polls and a page still blank: the failed load wrote nothing and the intro neither
    // polled nor drew after it.
    EXPECT_EQ(keys.snapshots.size(), 5U);
    EXPECT_EQ(services.loaded, (std::vector<std::string>{"zor1.bin", "zor2.bin"}));
    EXPECT_EQ(screen.page(), blankPage(kDark));
    EXPECT_EQ(services.ends, 0);
}

// ---- The wipes ---------------------------------------------------------------

struct WipeCase {
    const char* name;
    // Pointer to the member that does the wipe, so one test body serves both.
    void (IntroStages::*wipe)();
    WipeArea area;
};

void PrintTo(const WipeCase& wipeCase, std::ostream* out) {
    *out << wipeCase.name;
}

class WipeTest : public ::testing::TestWithParam<WipeCase> {};

TEST_P(WipeTest, BlanksItsRectangleCellByCellRowByRow) {
    const WipeCase& wipeCase = GetParam();
    ThrowingStop stop;
    PrintedCells printed;
    TextScreen screen(stop, printed);
    const PageBytes picture = picturePage(2);
    // A picture without spaces lies under the wipe, so a cell that is missed, or one wiped outside
    // the rectangle, shows in the page comparison.
    screen.writePageBytes(0, picture);
    screen.setForeground(kBright);
    PicturesInMemory pictures;
    RecordingServices services(screen, pictures, stop);
    ScriptedKeys keys = scriptedKeys(screen, services, printed, {});
    IntroStages stages(screen, keys, services);
    // Whatever the setup reported is dropped, so the lists hold the prints of the wipe alone.
    printed.offsets.clear();
    printed.sizes.clear();

    (stages.*wipeCase.wipe)();

    // The order is part of the check: along a row from left to right, then on to the next row.
    std::vector<std::size_t> expectedOffsets;
    for (int row = wipeCase.area.firstRow; row <= wipeCase.area.lastRow; ++row) {
        for (int column = wipeCase.area.firstColumn; column <= wipeCase.area.lastColumn; ++column) {
            expectedOffsets.push_back(console::cellOffset(row, column));
        }
    }
    EXPECT_EQ(printed.offsets, expectedOffsets);
    // Two bytes per print, the character and its attribute: the wipe prints single cells and not
    // whole rows.
    EXPECT_EQ(printed.sizes, std::vector<std::size_t>(expectedOffsets.size(), 2));
    // The whole-screen wipe also prints into row 25, column 80, and the page must not scroll up
    // for it.
    EXPECT_EQ(printed.scrolls, 0);
    PageBytes expected = picture;
    blankArea(expected, wipeCase.area, kBright);
    EXPECT_EQ(screen.page(), expected);
    // A wipe does not look for keys, so a key typed meanwhile is left for the wait that follows.
    EXPECT_TRUE(keys.snapshots.empty());
}

// First and last row, then first and last column. The numbers are written out, so the test does
// not depend on the constants the expected pages use.
INSTANTIATE_TEST_SUITE_P(
    BothWipes, WipeTest,
    ::testing::Values(WipeCase{"WholeScreen", &IntroStages::wipeScreen, {1, 25, 1, 80}},
                      WipeCase{"TextBox", &IntroStages::wipeTextBox, {12, 23, 26, 56}}),
    console::caseName);

// ---- Through the real console ----------------------------------------------

int exitStatusOf(console::Console& console) {
    ConsoleServices services(console);
    // The normal end and a reported error both arrive as ProgramExit with their status. Coming
    // back without one is a failure, and -1 then matches no status that a test expects.
    try {
        IntroSequence(console.screen(), console, services);
    } catch (const console::ProgramExit& exit) {
        return exit.status;
    }
    ADD_FAILURE() << "the intro returned";
    return -1;
}

struct RedirectedCase {
    const char* name;
    std::string input;
    int finalFrame;
};

void PrintTo(const RedirectedCase& redirected, std::ostream* out) {
    *out << redirected.name;
}

class RedirectedInputTest : public ::testing::TestWithParam<RedirectedCase> {};

// Keys from a pipe: one byte per poll, and the pipe's end ends the program
// wherever it comes.
TEST_P(RedirectedInputTest, EndsWithStatusZeroAndTheCreditsShown) {
    const RedirectedCase& redirected = GetParam();
    PicturesInMemory pictures = introPictures();
    console::FakeClock clock;
    console::ScriptedInput input(clock, true);
    input.add(redirected.input);
    console::StringOutput output;
    console::Console console(console::ConsoleParts{
        .makeDisplay =
            [&clock](TextScreen&) { return std::make_unique<console::NoDisplay>(clock); },
        .keys = std::make_unique<console::RedirectedKeys>(input),
        .pictures = pictures,
        .errorReport = std::make_unique<console::LineReport>(output),
    });

    EXPECT_EQ(exitStatusOf(console), 0);

    // The first byte ends the first shimmer at its first poll, at position 1, so the credits are
    // dark.
    PageBytes expected = creditsShown(kDark);
    if (redirected.finalFrame != 0) {
        putPromptFrame(expected, redirected.finalFrame);
    }
    EXPECT_EQ(console.screen().page(), expected);
    // One read per poll. "abcde" is five bytes; "abcd" is four bytes and the read that finds the
    // end.
    EXPECT_EQ(input.reads(), 5);
    // This output belongs to the error report, so it stays empty when the intro ends normally.
    EXPECT_EQ(output.text, "");
}

// With five keys the second shimmer takes the last one at its first poll, moves from 1 to 2 and
// draws frame 2. With four, that poll finds the end of the pipe and the program ends before a
// frame is drawn.
INSTANTIATE_TEST_SUITE_P(Pipes, RedirectedInputTest,
                         ::testing::Values(RedirectedCase{"FiveKeys", "abcde", 2},
                                           RedirectedCase{"RunsOutInTheLastShimmer", "abcd", 0}),
                         console::caseName);

// What a person sees at the end, on an emulated terminal.
TEST(IntroOnTerminalTest, LastScreenShowsCreditsAndTheLastFrame) {
    console::TerminalConsole run;
    run.pictures = introPictures();
    // One key for each of the two shimmers and the three waits, all there from the start, so each
    // stage ends at its first poll.
    run.terminal.keys.add("abcde");

    EXPECT_EQ(exitStatusOf(run.console), 0);

    const console::VirtualTerminal& shown = run.terminal.screen;
    EXPECT_EQ(shown.rowText(1), kFirstCredit);
    EXPECT_EQ(shown.rowText(2), "");
    EXPECT_EQ(shown.rowText(3), kSecondCredit);
    EXPECT_EQ(shown.rowText(23), kPromptText);
    for (int row : {4, 12, 21, 22, 24}) {
        EXPECT_EQ(shown.rowText(row), "") << "row " << row;
    }
    // The second run's only frame has glyph 2 bright between light grey
    // neighbours, like the credits in the dark grey the first run left.
    EXPECT_EQ(shown.cell(23, 2).foregroundIndex, console::ansiColourOf(kBright));
    // Three glyphs around the highlight and one further out are enough to fix its place and width:
    // bright at 2, light grey at 1 and 3, dark from 4 on.
    EXPECT_EQ(shown.cell(23, 1).foregroundIndex, console::ansiColourOf(7));
    EXPECT_EQ(shown.cell(23, 3).foregroundIndex, console::ansiColourOf(7));
    EXPECT_EQ(shown.cell(23, 4).foregroundIndex, console::ansiColourOf(kDark));
    EXPECT_EQ(shown.cell(1, 1).foregroundIndex, console::ansiColourOf(kDark));
}

// ---- A console of fake parts ------------------------------------------------

// Shows the page nowhere: keeps it as each present found it, and the cursor
// the error report left.
class RecordingDisplay final : public console::Display {
  public:
    RecordingDisplay(const TextScreen& page, console::Clock& clock) : page_(page), clock_(clock) {}

    // Stores a copy. The page itself goes on changing, and the tests compare what was shown at
    // earlier moments.
    void present() override { presented.push_back(page_.page()); }
    // No deadline, so a poll has nothing to wait for and the fake clock stands still during the
    // shimmer.
    std::optional<console::TimePoint> pollDeadline() override { return std::nullopt; }
    void pollEnded() override {}
    // Moves the fake clock to the given time, which lets a test measure a pause without spending
    // it.
    void pauseUntil(console::TimePoint until) override { clock_.sleepUntil(until); }
    void learnStartCursor() override {}
    void showCursorAt(console::CursorPlacement cursor) override { reportCursor = cursor; }
    void handBack() override { ++handBacks; }

    void firstUse() override {}
    void bytesChanged(std::size_t, std::size_t) override {}
    void rowsScrolled(int, int) override {}
    void charactersPrinted(std::size_t) override {}

    std::vector<PageBytes> presented;
    std::optional<console::CursorPlacement> reportCursor;
    int handBacks = 0;

  private:
    const TextScreen& page_;
    console::Clock& clock_;
};

// Keys from a script: the key each poll finds, and the page shown at each
// poll. The error report's wait finds the keys typed before it, which it
// drops, and then those typed while it waits, one per wait.
class ScriptedTypedKeys final : public console::TypedKeys {
  public:
    ScriptedTypedKeys(std::function<PageBytes()> pageShown, std::map<int, KeyString> keysAtPoll)
        : polls(std::move(pageShown), std::move(keysAtPoll)) {}

    std::optional<KeyString> pollKey(console::Display& display) override {
        // The page is presented before the poll takes its snapshot, because the snapshot function
        // given by FakePartsTest reads the last page presented. Polled first, it would find the
        // page of the poll before, or an empty list at the very first poll.
        display.present();
        return polls.pollKey();
    }

    // Moves one key per call from the script to the keys ready to be taken. The time limit is
    // ignored, and with an empty script the call does nothing.
    void waitForKeys(std::optional<console::TimePoint>) override {
        if (!typedWhileWaiting.empty()) {
            typedBefore.push_back(typedWhileWaiting.front());
            typedWhileWaiting.erase(typedWhileWaiting.begin());
        }
    }
    bool hasKey() const override { return !typedBefore.empty(); }
    // Needs a key to be there: hasKey must have said yes, since the front of an empty vector may
    // not be read.
    KeyString takeKey() override {
        taken.push_back(typedBefore.front());
        typedBefore.erase(typedBefore.begin());
        return taken.back();
    }
    // Drops the keys already typed and leaves those still to come, which is how the missing
    // picture test tells 'x' from 'k'.
    void discardWaiting() override { typedBefore.clear(); }
    bool ended() const override { return typedBefore.empty() && typedWhileWaiting.empty(); }

    console::ScriptedKeyPoll<PageBytes> polls;
    std::vector<KeyString> typedBefore;
    std::vector<KeyString> typedWhileWaiting;
    std::vector<KeyString> taken;
};

// A row's characters, the spaces at its end left off.
std::string rowText(const PageBytes& page, int row) {
    std::string text;
    for (int column = 1; column <= console::kPageColumns; ++column) {
        text += static_cast<char>(page[console::cellOffset(row, column)]);
    }
    // For a row of spaces alone the search returns npos, and adding 1 wraps it to 0, so the result
    // is an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The console as a browser page or a server session would put it together:
// every part its own, none of them the terminal's or the file system's.
class FakePartsTest : public testing::Test {
  protected:
    // The exit status of the whole intro run to its end.
    int runIntro(std::map<int, KeyString> keysAtPoll) {
        // display_ is still null here. The function reads it at the first poll, by which time the
        // console has called makeDisplay and set it.
        auto keys = std::make_unique<ScriptedTypedKeys>(
            [this] { return display_->presented.back(); }, std::move(keysAtPoll));
        keys->typedBefore = typedBefore_;
        keys->typedWhileWaiting = typedWhileWaiting_;
        // The plain pointer is taken before the keys are moved into the console. Moving the owner
        // does not move the object, so this pointer and the error report's reference stay good as
        // long as the console lives.
        keys_ = keys.get();
        auto errorReport = std::make_unique<console::ErrorPrompt>(*keys, clock_);
        console_ = std::make_unique<console::Console>(console::ConsoleParts{
            .makeDisplay =
                [this](TextScreen& page) {
                    auto display = std::make_unique<RecordingDisplay>(page, clock_);
                    display_ = display.get();
                    return display;
                },
            .keys = std::move(keys),
            .pictures = pictures_,
            .errorReport = std::move(errorReport),
        });
        return exitStatusOf(*console_);
    }

    // The page shown at each poll (counted from 1).
    const PageBytes& shownAtPoll(int poll) const {
        // at() throws for a poll that did not happen, so a wrong number fails the test instead of
        // reading past the end.
        return keys_->polls.snapshots.at(static_cast<std::size_t>(poll - 1));
    }

    // Declared before console_, so it is destroyed after it: the display and the error report
    // inside the console refer to this clock.
    console::FakeClock clock_;
    PicturesInMemory pictures_ = introPictures();
    std::vector<KeyString> typedBefore_;
    std::vector<KeyString> typedWhileWaiting_;
    // Kept after the run, because the tests read the screen, the keys and the display once the
    // intro has ended.
    std::unique_ptr<console::Console> console_;
    // The console's own parts.
    ScriptedTypedKeys* keys_ = nullptr;
    RecordingDisplay* display_ = nullptr;
};

TEST_F(FakePartsTest, TheWholeIntroRunsToItsNormalEnd) {
    const console::TimePoint start = clock_.now();
    // The first shimmer takes its key at its 23rd poll, the three waits at
    // their 2nd, 1st and 3rd, the second shimmer at its first.
    EXPECT_EQ(runIntro({{23, console::characterKey('a')},
                        {25, console::characterKey('b')},
                        {26, console::extendedKey(0x3B)},
                        {29, console::characterKey(3)},
                        {30, console::characterKey('e')}}),
              console::kNormalExitStatus);

    ASSERT_EQ(keys_->polls.snapshots.size(), 30U);
    EXPECT_EQ(shownAtPoll(1), picturePage(1));
    // A poll comes before its own step's drawing, so poll n shows frame n - 1: poll 2 has frame 1
    // and poll 23 has frame 22. Frame 23 is drawn after the key and then wiped.
    for (int poll = 2; poll <= 23; ++poll) {
        PageBytes expected = picturePage(1);
        putPromptFrame(expected, poll - 1);
        EXPECT_EQ(shownAtPoll(poll), expected) << "shimmer poll " << poll;
    }
    EXPECT_EQ(shownAtPoll(24), pageOneShown(kDark));
    EXPECT_EQ(shownAtPoll(25), pageOneShown(kDark));
    EXPECT_EQ(shownAtPoll(26), pageTwoShown(kDark));
    for (int poll = 27; poll <= 29; ++poll) {
        EXPECT_EQ(shownAtPoll(poll), picturePage(3)) << "poll " << poll;
    }
    EXPECT_EQ(shownAtPoll(30), creditsShown(kDark));

    // The end blanks row 25 in the colour of the last glyph drawn, the
    // frame's bright one.
    PageBytes last = creditsShown(kDark);
    // The first run stopped at 23, so the second run's single step goes to 24.
    putPromptFrame(last, 24);
    blankArea(last, {25, 25, 1, 80}, kBright);
    EXPECT_EQ(console_->screen().page(), last);
    EXPECT_EQ(display_->handBacks, 1);
    EXPECT_EQ(clock_.now(), start) << "nothing waits on a display that never paces";
}

// Wiped, the screen has its cursor on row 25: the report scrolls the page
// up at each line end.
TEST_F(FakePartsTest, AMissingPictureIsReportedInThePageAndTheWaitTakesOneKey) {
    pictures_.remove("zor2.bin");
    // Typed before the report asks, so it must not count as the answer.
    typedBefore_ = {console::characterKey('x')};
    typedWhileWaiting_ = {console::characterKey('k')};
    const console::TimePoint start = clock_.now();
    EXPECT_EQ(runIntro({{1, console::characterKey('a')}}), console::kErrorExitStatus);

    const std::string reportLine = "File not found in module MORROWG1 at address ";
    ASSERT_GE(display_->presented.size(), 2U);
    // The last but one page presented is the one on view while the report waits for its key; the
    // last one comes after the key.
    const PageBytes& waiting = display_->presented[display_->presented.size() - 2];
    // Only the beginning is compared; the address that follows is left unchecked.
    EXPECT_EQ(rowText(waiting, 23).substr(0, reportLine.size()), reportLine);
    EXPECT_EQ(rowText(waiting, 24), "");
    EXPECT_EQ(rowText(waiting, 25), "Hit any key to return to system");
    const PageBytes& last = display_->presented.back();
    // After the key the page has moved up one more row: the report from 23 to 22, the question
    // from 25 to 24, and row 25 is blank for the cursor.
    EXPECT_EQ(rowText(last, 22).substr(0, reportLine.size()), reportLine);
    EXPECT_EQ(rowText(last, 24), "Hit any key to return to system");
    EXPECT_EQ(rowText(last, 25), "");

    EXPECT_EQ(keys_->taken, (std::vector<KeyString>{"k"})) << "the key typed before is dropped";
    EXPECT_EQ(display_->reportCursor, (console::CursorPlacement{25, 1}));
    EXPECT_EQ(display_->handBacks, 1);
    EXPECT_EQ(clock_.now() - start, std::chrono::milliseconds(250)) << "the pause before the wait";
}

}  // namespace
}  // namespace morrowg1::intro
