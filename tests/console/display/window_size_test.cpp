// Windows of every size, as a person sees them on an emulated terminal: the
// notice in a window too small for the page, the page whole again when the
// window grows, and nothing left of the page's old place in a larger one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/display/SmallWindowNotice.h"
#include "console/errors/ProgramExit.h"
#include "tests/support/CaseName.h"
#include "tests/support/ProbeQueries.h"
#include "tests/support/TerminalConsole.h"

namespace morrowg1::console {
namespace {

// Rows and columns count from 1, as in the terminal's own cursor addresses, so row 12, column 23
// means 11 rows above the text and 22 columns to its left.
struct NoticeLine {
    int row;
    int column;
    std::string text;
};

struct NoticeCase {
    const char* name;
    WindowSize window;
    std::vector<NoticeLine> lines;
};

class SmallWindowNoticeTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(SmallWindowNoticeTest, SaysWhatTheIntroNeedsAndWhatTheWindowIsInItsMiddle) {
    const NoticeCase& noticeCase = GetParam();
    VirtualTerminal shown(noticeCase.window.rows, noticeCase.window.columns);
    // What the terminal's reflow left of the page.
    shown.feed("\x1b[1;1H\x1b[44mleft over\x1b[" + std::to_string(noticeCase.window.rows) +
               ";1Hmore");
    shown.feed(smallWindowNotice(noticeCase.window));

    std::vector<std::string> expectedRows(static_cast<std::size_t>(noticeCase.window.rows));
    for (const NoticeLine& line : noticeCase.lines) {
        // Column 23 becomes 22 spaces before the text. Nothing is added after it, since rowText
        // gives the row without the blanks at its right end. Rows that no line names stay empty
        // strings, so leftovers of the page fail the comparison too.
        expectedRows[static_cast<std::size_t>(line.row - 1)] =
            std::string(static_cast<std::size_t>(line.column - 1), ' ') + line.text;
    }
    for (int row = 1; row <= noticeCase.window.rows; ++row) {
        EXPECT_EQ(shown.rowText(row), expectedRows[static_cast<std::size_t>(row - 1)])
            << "row " << row;
    }
    EXPECT_FALSE(shown.cursorVisible());
    // The leftovers switched the pen to a blue background and never switched back. Clearing with
    // that pen would fill the window with blue, so this holds only if the notice resets the pen
    // before it clears.
    EXPECT_EQ(shown.cell(1, 1).backgroundIndex, std::nullopt) << "the terminal's own colours";
}

// A line starts at half the spare columns, rounded down, plus 1: the sentence of 36 characters in
// 80 columns leaves 44, so it starts at column 23, and in 79 columns at 22. The two lines share
// the rows in the same way: 24 rows leave 22, so they take rows 12 and 13. Thirty columns can't
// hold the sentence and get the short form; a single row of ten columns gets just the first line,
// cut at its edge.
INSTANTIATE_TEST_SUITE_P(
    Windows, SmallWindowNoticeTest,
    testing::Values(NoticeCase{"OneRowShort",
                               {24, 80},
                               {{12, 23, "The intro needs a window of 80 x 25."},
                                {13, 31, "This one is 80 x 24."}}},
                    NoticeCase{"OneColumnShort",
                               {25, 79},
                               {{12, 22, "The intro needs a window of 80 x 25."},
                                {13, 30, "This one is 79 x 25."}}},
                    NoticeCase{
                        "Narrow", {10, 30}, {{5, 9, "Needs 80 x 25"}, {6, 10, "Now 30 x 10"}}},
                    NoticeCase{"WideButLow",
                               {3, 200},
                               {{1, 83, "The intro needs a window of 80 x 25."},
                                {2, 91, "This one is 200 x 3."}}},
                    NoticeCase{"OneRowOfTenColumns", {1, 10}, {{1, 1, "Needs 80 x"}}}),
    caseName);

// What the notice costs, exactly: one synchronized frame that resets the
// pen, hides the cursor, stops autowrap, clears and writes its two lines.
TEST(SmallWindowNoticeBytesTest, IsOneMarkedFrameOfItsLinesOnACleanWindow) {
    // The pen is reset before the clear because a terminal may erase with the current background.
    // With autowrap off, a text longer than the window is cut at the edge instead of running on
    // into the next row.
    EXPECT_EQ(smallWindowNotice({24, 80}),
              "\x1b[?2026h\x1b[0m\x1b[?25l\x1b[?7l\x1b[2J"
              "\x1b[12;23HThe intro needs a window of 80 x 25."
              "\x1b[13;31HThis one is 80 x 24."
              "\x1b[?2026l");
}

// ---- The console in windows of every size ----

constexpr WindowSize kPageSize{kPageRows, kPageColumns};
constexpr WindowSize kOneRowShort{kPageRows - 1, kPageColumns};

// Each cell is two bytes, the character and then its attribute; 0x07 is light grey on black. For
// 2000 cells this makes 4000 bytes, a full page.
std::vector<std::uint8_t> pictureOf(char glyph) {
    std::vector<std::uint8_t> picture;
    for (int cell = 0; cell < kCellCount; ++cell) {
        picture.push_back(static_cast<std::uint8_t>(glyph));
        picture.push_back(0x07);
    }
    return picture;
}

int cellsShowing(const VirtualTerminal& shown, char32_t glyph) {
    int count = 0;
    // The count stops at the window's edge or the page's, whichever comes first, so it works on
    // windows smaller and larger than the page; what stands outside the page isn't counted.
    for (int row = 1; row <= std::min(shown.rows(), kPageRows); ++row) {
        for (int column = 1; column <= std::min(shown.columns(), kPageColumns); ++column) {
            count += shown.glyph(row, column) == glyph ? 1 : 0;
        }
    }
    return count;
}

bool showsNotice(const VirtualTerminal& shown) {
    for (int row = 1; row <= shown.rows(); ++row) {
        // Finds the long form alone. A narrow window says Needs 80 x 25 instead, so the test in 30
        // columns compares the rows themselves.
        if (shown.rowText(row).find("needs a window of 80 x 25") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Every screen a person sees, after each write.
struct ScreensSeen {
    // The callback keeps a pointer to this object and takes the terminal's onWrite slot. Writes
    // made before construction are not recorded.
    explicit ScreensSeen(EmulatedTerminal& terminal) {
        terminal.onWrite = [this](const VirtualTerminal& shown) {
            pictureCells.push_back(cellsShowing(shown, U'p'));
            notice.push_back(showsNotice(shown));
        };
    }
    // One entry for each write, so an empty vector means that nothing has been written since the
    // recording began.
    std::vector<int> pictureCells;
    std::vector<bool> notice;
};

TEST(WindowTooSmallTest, ShowsTheNoticeInsteadOfThePageWhileKeysStillCount) {
    TerminalConsole run("user@host:~$ morrowg1", kOneRowShort);
    ScreensSeen seen(run.terminal);
    TextScreen& screen = run.console.screen();
    screen.writePageBytes(0, pictureOf('p'));
    screen.placeCursor(1, 1);
    run.terminal.keys.add("a", 1);
    // The key is timed to come after the first poll, which therefore returns nothing; the second
    // returns it, so the notice doesn't hold input back.
    EXPECT_EQ(run.console.pollKey(), "");
    EXPECT_EQ(run.console.pollKey(), "a");
    EXPECT_TRUE(showsNotice(run.terminal.screen));
    for (const int cells : seen.pictureCells) {
        EXPECT_EQ(cells, 0) << "no clipped page, not even for a frame";
    }
}

TEST(WindowTooSmallTest, NothingIsDrawnBeforeThereIsAPageToShow) {
    TerminalConsole run("user@host:~$ morrowg1", kOneRowShort);
    // endProgram leaves by throwing ProgramExit. The -1 stands for a plain return, which then
    // fails the comparison with the normal exit status.
    const int status = [&] {
        try {
            run.console.endProgram();
        } catch (const ProgramExit& exit) {
            return exit.status;
        }
        return -1;
    }();
    EXPECT_EQ(status, kNormalExitStatus);
    EXPECT_EQ(run.terminal.received, "");
}

TEST(WindowTooSmallTest, WhenTheWindowGrowsThePageIsDrawnWholeAtOnce) {
    TerminalConsole run("", kOneRowShort);
    TextScreen& screen = run.console.screen();
    screen.writePageBytes(0, pictureOf('p'));
    screen.placeCursor(1, 1);
    run.console.pollKey();
    // The intro goes on in memory meanwhile.
    screen.placeCursor(5, 1);
    screen.printText("drawn while too small");
    run.console.pollKey();
    ASSERT_TRUE(showsNotice(run.terminal.screen));

    ScreensSeen seen(run.terminal);
    run.terminal.resizeWhileWaiting(kPageSize);
    // The key lies far in the future so that the resize, not a keypress, has to end the wait. The
    // loop allows a few polls and stops at the first write.
    run.terminal.keys.add("k", 1'000'000);
    for (int poll = 0; poll < 8 && seen.pictureCells.empty(); ++poll) {
        run.console.pollKey();
    }
    ASSERT_FALSE(seen.pictureCells.empty()) << "the resize woke no frame";
    // The printed text covers 21 cells and has no p in it, so a whole page shows 2000 - 21 = 1979
    // of them.
    EXPECT_EQ(seen.pictureCells.front(), kCellCount - 21) << "the first frame shows it all";
    EXPECT_EQ(run.terminal.screen.rowText(5).substr(0, 21), "drawn while too small");
    EXPECT_FALSE(showsNotice(run.terminal.screen));
    EXPECT_FALSE(run.terminal.screen.cursorVisible());
}

TEST(WindowTooSmallTest, ShrinkingHidesThePageAndTheEndLeavesABlankWindow) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    screen.writePageBytes(0, pictureOf('p'));
    screen.placeCursor(1, 1);
    run.console.pollKey();
    ASSERT_EQ(cellsShowing(run.terminal.screen, U'p'), kCellCount);

    run.terminal.resize(WindowSize{20, 30});
    run.terminal.keys.add("k");
    EXPECT_EQ(run.console.pollKey(), "k");
    // Twenty rows leave 18 around two lines, so the notice starts at row 10; the spare columns are
    // 30 - 13 = 17 and 30 - 11 = 19, which gives 8 and 9 spaces.
    EXPECT_EQ(run.terminal.screen.rowText(10), std::string(8, ' ') + "Needs 80 x 25");
    EXPECT_EQ(run.terminal.screen.rowText(11), std::string(9, ' ') + "Now 30 x 20");
    EXPECT_EQ(cellsShowing(run.terminal.screen, U'p'), 0);

    try {
        run.console.endProgram();
    } catch (const ProgramExit&) {
    }
    for (int row = 1; row <= 20; ++row) {
        EXPECT_EQ(run.terminal.screen.rowText(row), "") << "row " << row;
    }
    EXPECT_TRUE(run.terminal.screen.cursorVisible());
    EXPECT_EQ(run.terminal.screen.cursor(), (TerminalCursor{1, 1}));
}

// The window shrinks after the last frame: the end blanks it in the
// terminal's own colours, whatever the page's last pen was.
TEST(WindowTooSmallTest, ShrunkJustBeforeTheEndTheWindowIsLeftBlankInItsOwnColours) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    std::vector<std::uint8_t> picture = pictureOf('p');
    for (std::size_t cell = 1; cell < picture.size(); cell += 2) {
        // Odd offsets hold the attributes; 0x1F is bright white on blue, so blue is the last
        // background the page used.
        picture[cell] = 0x1F;
    }
    screen.writePageBytes(0, picture);
    screen.placeCursor(1, 1);
    run.console.pollKey();

    // No poll follows the resize, so the console reaches its end without having drawn anything for
    // the new size.
    run.terminal.resize(WindowSize{20, 30});
    try {
        run.console.endProgram();
    } catch (const ProgramExit&) {
    }
    for (int row = 1; row <= 20; ++row) {
        EXPECT_EQ(run.terminal.screen.rowText(row), "") << "row " << row;
        EXPECT_EQ(run.terminal.screen.cell(row, 1).backgroundIndex, std::nullopt) << "row " << row;
    }
}

struct LargerCase {
    const char* name;
    WindowSize window;
};

class LargerWindowTest : public testing::TestWithParam<LargerCase> {};

TEST_P(LargerWindowTest, ThePageStaysTopLeftAndWhatTheResizeLeftOutsideIsBlanked) {
    const WindowSize window = GetParam().window;
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    screen.writePageBytes(0, pictureOf('p'));
    screen.placeCursor(1, 1);
    run.console.pollKey();

    run.terminal.resize(window);
    // What a reflow leaves: pieces of the page to the right and below it,
    // and the page itself shifted.
    run.terminal.screen.feed("\x1b[1;1Hshifted\x1b[3;" + std::to_string(kPageColumns + 1) +
                             "Hpppp\x1b[" + std::to_string(window.rows) + ";1Hpppp");
    run.terminal.keys.add("k");
    EXPECT_EQ(run.console.pollKey(), "k");

    EXPECT_EQ(cellsShowing(run.terminal.screen, U'p'), kCellCount);
    for (int row = 1; row <= window.rows; ++row) {
        const std::string text = run.terminal.screen.rowText(row);
        if (row <= kPageRows) {
            // Comparing the whole row also checks its right side: a p left in column 81 would make
            // the text longer than 80.
            EXPECT_EQ(text, std::string(kPageColumns, 'p')) << "row " << row;
        } else {
            EXPECT_EQ(text, "") << "row " << row;
        }
    }
    // Blanked in the terminal's own colours, not in the page's last pen.
    if (window.columns > kPageColumns) {
        EXPECT_EQ(run.terminal.screen.cell(3, kPageColumns + 1).backgroundIndex, std::nullopt);
    }
    if (window.rows > kPageRows) {
        EXPECT_EQ(run.terminal.screen.cell(window.rows, 1).backgroundIndex, std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LargerWindowTest,
                         testing::Values(LargerCase{"Wider", {kPageRows, 120}},
                                         LargerCase{"Taller", {40, kPageColumns}},
                                         LargerCase{"Both", {50, 200}}),
                         caseName);

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    // The search goes on behind each match, so overlapping matches count once. The part must not
    // be empty: the position would then never advance and the loop never end.
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Both are a screenful of bytes: sent with every frame, they would cost
// more than the frames themselves.
TEST(WindowChangeCostTest, TheNoticeComesWithThePageAndOnceWhileTheWindowStaysTooSmall) {
    TerminalConsole run("", kOneRowShort);
    run.console.pollKey();
    run.console.pollKey();
    EXPECT_EQ(run.terminal.received, kFirstQueries) << "no notice before there is a page";
    TextScreen& screen = run.console.screen();
    screen.writePageBytes(0, pictureOf('p'));
    // Each turn moves the cursor and prints a letter, so each has something new to draw; still
    // nothing but the one notice may be sent while the window is too small.
    for (int frame = 0; frame < 5; ++frame) {
        screen.placeCursor(1, static_cast<std::int16_t>(frame + 1));
        screen.printText("x");
        run.console.pollKey();
    }
    // The probe's glyphs go on the window's last row, which the notice blanks.
    EXPECT_EQ(run.terminal.received, kFirstQueries + kColourQueries + repeatProbe(kPageRows - 1) +
                                         smallWindowNotice(kOneRowShort));
}

TEST(WindowChangeCostTest, WhatALargerWindowLeftOutsideThePageIsClearedOnce) {
    TerminalConsole run;
    TextScreen& screen = run.console.screen();
    screen.writePageBytes(0, pictureOf('p'));
    screen.placeCursor(1, 1);
    run.console.pollKey();
    run.terminal.resize(WindowSize{50, 200});
    // Drops the start-up traffic and the first page, so that the counts cover the five frames
    // after the resize alone.
    run.terminal.received.clear();
    for (int frame = 0; frame < 5; ++frame) {
        screen.placeCursor(1, static_cast<std::int16_t>(frame + 1));
        screen.printText("x");
        run.console.pollKey();
    }
    // Clearing with each frame would give 5 x 25 = 125 of these instead of 25.
    EXPECT_EQ(occurrences(run.terminal.received, "\x1b[K"), static_cast<std::size_t>(kPageRows))
        << "the right of each row once";
    EXPECT_EQ(occurrences(run.terminal.received, "\x1b[J"), 1U) << "below the page once";
}

}  // namespace
}  // namespace morrowg1::console
