/*
 * Feeds escape sequences to a fresh VirtualTerminal and reads back its cells, cursor and answers,
 * with rows and columns counted from 1.
 */
#include "console/Presenter.h"

#include <gtest/gtest.h>

#include "tests/support/VirtualTerminal.h"

namespace morrowg1::console {
namespace {

TEST(VirtualTerminalTest, ShowsTextColoursAndAnswersAPositionQuery) {
    VirtualTerminal terminal;
    // The two glyphs fill columns 5 and 6 of row 3, which leaves the cursor at column 7 for the
    // position query to report.
    terminal.feed("\x1b[3;5H\x1b[0;31;44;5mA\xe2\x98\xba\x1b[?25l\x1b[6n");
    EXPECT_EQ(terminal.rowText(3), "    A\xe2\x98\xba");
    const TerminalCell cell = terminal.cell(3, 5);
    EXPECT_EQ(cell.glyph, U'A');
    EXPECT_EQ(cell.foregroundIndex, 1);
    EXPECT_EQ(cell.backgroundIndex, 4);
    EXPECT_TRUE(cell.blink);
    EXPECT_EQ(terminal.glyph(3, 6), U'\u263A');
    EXPECT_FALSE(terminal.cursorVisible());
    EXPECT_EQ(terminal.cursor(), (TerminalCursor{3, 7}));
    EXPECT_EQ(terminal.takeAnswer(), "\x1b[3;7R");
    // Taking an answer removes it, so a second take finds nothing.
    EXPECT_EQ(terminal.takeAnswer(), "");
}

TEST(VirtualTerminalTest, ReportsDirectColoursAsRgb) {
    VirtualTerminal terminal;
    terminal.feed("\x1b[38;2;170;85;0;48;2;0;0;170mX");
    const TerminalCell cell = terminal.cell(1, 1);
    EXPECT_EQ(cell.foreground, (Rgb{170, 85, 0}));
    EXPECT_EQ(cell.background, (Rgb{0, 0, 170}));
    // A colour given as RGB carries no palette index.
    EXPECT_FALSE(cell.foregroundIndex.has_value());
    EXPECT_TRUE(terminal.cursorVisible());
}

}  // namespace
}  // namespace morrowg1::console
