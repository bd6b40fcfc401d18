/*
 * Draws a page of character cells on an emulated terminal and checks what then stands there, in
 * several colour modes and with and without erase and repeat sequences. Screen ties the parts
 * together: an edit changes the page bytes and tells the presenter, show() turns what is pending
 * into bytes and feeds them to the terminal, and the expect methods compare terminal and page.
 * Edits reach the terminal only through show() or showFinal(), so expectations follow one of them.
 * Text given to feed() bypasses the presenter; the tests use it to play the shell or to leave
 * marks that a needless redraw would wipe.
 */
#include "console/rendering/Presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

#include "console/page/Cp437.h"
#include "console/page/Palette.h"
#include "console/rendering/TerminalSequences.h"
#include "tests/support/CaseName.h"
#include "tests/support/PageOnTerminal.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::console {
namespace {

// ---- The harness itself ----------------------------------------------------

TEST(VirtualTerminalTest, ShowsTextColoursAndAnswersAPositionQuery) {
    VirtualTerminal terminal;
    // The A lands on 3/5 and the three UTF-8 bytes after it make one glyph on 3/6, so the position
    // query must answer column 7, not 9.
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
    // Taking an answer empties it, so a second call without a new query gets nothing.
    EXPECT_EQ(terminal.takeAnswer(), "");
}

TEST(VirtualTerminalTest, ReportsDirectColoursAsRgb) {
    VirtualTerminal terminal;
    terminal.feed("\x1b[38;2;170;85;0;48;2;0;0;170mX");
    const TerminalCell cell = terminal.cell(1, 1);
    EXPECT_EQ(cell.foreground, (Rgb{170, 85, 0}));
    EXPECT_EQ(cell.background, (Rgb{0, 0, 170}));
    // A colour given as RGB has no palette index; expectColours relies on this to tell the two
    // kinds apart.
    EXPECT_FALSE(cell.foregroundIndex.has_value());
    EXPECT_TRUE(terminal.cursorVisible());
}

// ---- A page, a presenter and the terminal it draws on ------------------------

class Screen {
  public:
    explicit Screen(TerminalCapabilities capabilities)
        : mode_(capabilities.colourMode), presenter_(capabilities) {}

    // A cell is two bytes, character then attribute, and cellOffset counts bytes, hence the length
    // of 2 reported to the presenter. Without that report the presenter would not learn of the
    // edit.
    void put(int row, int column, std::uint8_t character, Attribute attribute) {
        const std::size_t offset = cellOffset(row, column);
        page_[offset] = character;
        page_[offset + 1] = attribute;
        presenter_.bytesChanged(offset, 2);
    }
    // The text holds page codes, not UTF-8: "\xdb" would be one cell. Offsets run on from row to
    // row, so text longer than its row continues on the next; the caller keeps it within the page.
    void putText(int row, int column, std::string_view text, Attribute attribute) {
        const std::size_t offset = cellOffset(row, column);
        for (std::size_t i = 0; i < text.size(); ++i) {
            page_[offset + 2 * i] = static_cast<std::uint8_t>(text[i]);
            page_[offset + 2 * i + 1] = attribute;
        }
        presenter_.bytesChanged(offset, 2 * text.size());
    }
    // As the page does it: rows topRow+1..bottomRow up one, bottomRow blank.
    void scroll(int topRow, int bottomRow, Attribute blankAttribute) {
        // The target starts before the source, so a forward copy is right although the ranges
        // overlap. For rows 1 to 25 it moves rows 2..25 onto 1..24, and the source ends at the
        // offset of row 26, the end of the page. With topRow equal to bottomRow nothing is copied
        // and the row is just blanked.
        std::copy(page_.begin() + static_cast<std::ptrdiff_t>(cellOffset(topRow + 1, 1)),
                  page_.begin() + static_cast<std::ptrdiff_t>(cellOffset(bottomRow + 1, 1)),
                  page_.begin() + static_cast<std::ptrdiff_t>(cellOffset(topRow, 1)));
        for (int column = 1; column <= kPageColumns; ++column) {
            page_[cellOffset(bottomRow, column)] = kBlankCharacter;
            page_[cellOffset(bottomRow, column) + 1] = blankAttribute;
        }
        // One report covers the moved rows and the blanked one. The presenter gets no bytesChanged
        // for them, so it has to carry over by itself what it knows of each row.
        presenter_.rowsScrolled(topRow, bottomRow);
    }

    // Returns the bytes as well as feeding them, so a test can check both the cost of a frame and
    // its result. Without a placement the frame leaves the cursor hidden.
    std::string show(bool blinkVisible = true,
                     std::optional<CursorPlacement> showCursorAt = std::nullopt) {
        return feed(presenter_.frame(page_, blinkVisible, showCursorAt));
    }
    std::string showFinal() { return feed(presenter_.finalFrame(page_)); }
    std::string feed(std::string bytes) {
        terminal_.feed(bytes);
        return bytes;
    }

    // Every cell of the terminal shows the page cell, blinking ones in the
    // given phase.
    void expectShowsPage(bool blinkVisible) const {
        // The helper describes the first cell that differs; an empty string means that the whole
        // page matches.
        EXPECT_EQ(firstDifferenceFromPage(terminal_, page_, mode_, blinkVisible), "");
    }
    // In the off phase a blinking cell must show a blank, but its colours are still checked, since
    // only the glyph goes away. Bold, underline and reverse have no counterpart in a page
    // attribute, so one of them on a cell can only be a leftover of an earlier pen.
    void expectShows(int row, int column, bool blinkVisible = true) const {
        const ScreenCell cell = cellAt(page_, cellIndex(row, column));
        const TerminalCell shown = terminal_.cell(row, column);
        const bool hidden = blinks(cell.attribute) && !blinkVisible;
        // The braces turn the byte-sized code and attribute into int, which the stream prints as a
        // number rather than as a raw character.
        SCOPED_TRACE(testing::Message()
                     << "row " << row << " column " << column << " code " << int{cell.character}
                     << " attribute " << int{cell.attribute});
        EXPECT_EQ(shown.glyph, hidden ? U' ' : cp437ToUnicode(cell.character));
        expectColours(shown, foregroundOf(cell.attribute), backgroundOf(cell.attribute));
        EXPECT_FALSE(shown.bold);
        EXPECT_FALSE(shown.underline);
        EXPECT_FALSE(shown.reverse);
    }
    void expectColours(const TerminalCell& shown, ColourIndex foreground,
                       ColourIndex background) const {
        EXPECT_TRUE(showsColours(shown, foreground, background, mode_))
            << "foreground " << int{foreground} << " background " << int{background};
        // An index here would mean that the terminal's own palette picks the shade, so in this
        // mode the colours must have arrived as RGB.
        if (mode_ == ColourMode::TrueColour) {
            EXPECT_FALSE(shown.foregroundIndex.has_value());
            EXPECT_FALSE(shown.backgroundIndex.has_value());
        }
    }

    // Writing through this reference tells the presenter nothing; the caller has to report the
    // range with bytesChanged, as showRandomEdits does for its runs.
    PageBytes& page() { return page_; }
    const PageBytes& page() const { return page_; }
    Presenter& presenter() { return presenter_; }
    VirtualTerminal& terminal() { return terminal_; }
    const VirtualTerminal& terminal() const { return terminal_; }

  private:
    ColourMode mode_;
    PageBytes page_{};
    Presenter presenter_;
    VirtualTerminal terminal_{kPageRows, kPageColumns};
};

// What a shell might have left on the terminal: "shell 1" ... "shell 25".
void fillWithShellText(VirtualTerminal& terminal) {
    for (int row = 1; row <= kPageRows; ++row) {
        // CUP with a row alone goes to column 1. The presenter is not told of this text, so to it
        // these cells are unknown.
        terminal.feed("\x1b[" + std::to_string(row) + "Hshell " + std::to_string(row));
    }
}

// What fillWithShellText left on the given row. After a scroll by one, row r is expected to show
// shellLine(r + 1).
std::string shellLine(int row) {
    return "shell " + std::to_string(row);
}

struct CapabilityCase {
    const char* name;
    TerminalCapabilities capabilities;
};

// The two flags are erase and repeat. They are combined with the colour modes because a run
// sequence depends on the pen: an erased cell takes its background from it. Fields after these are
// left at their defaults.
constexpr CapabilityCase kCapabilityCases[] = {
    {"Standard16", {ColourMode::Standard16, false, false}},
    {"Indexed256", {ColourMode::Indexed256, false, false}},
    {"TrueColour", {ColourMode::TrueColour, false, false}},
    {"Standard16EraseRepeat", {ColourMode::Standard16, true, true}},
    {"Indexed256EraseRepeat", {ColourMode::Indexed256, true, true}},
    {"TrueColourEraseRepeat", {ColourMode::TrueColour, true, true}},
    {"Standard16EraseOnly", {ColourMode::Standard16, true, false}},
    {"TrueColourRepeatOnly", {ColourMode::TrueColour, false, true}},
};

// Googletest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const CapabilityCase& capabilityCase, std::ostream* out) {
    *out << capabilityCase.name;
}

class PresenterTest : public testing::TestWithParam<CapabilityCase> {
  protected:
    static TerminalCapabilities capabilities() { return GetParam().capabilities; }
};

INSTANTIATE_TEST_SUITE_P(EveryColourModeWithAndWithoutRuns, PresenterTest,
                         testing::ValuesIn(kCapabilityCases), caseName);

// ---- Glyphs and colours --------------------------------------------------------

TEST_P(PresenterTest, ShowsAll256CodesAsTheirGlyphs) {
    Screen screen(capabilities());
    // The codes fill the page from the top left: 80 to a row, so code 255 comes to row 4, column
    // 16.
    for (int code = 0; code < 256; ++code) {
        screen.put(1 + code / kPageColumns, 1 + code % kPageColumns,
                   static_cast<std::uint8_t>(code), 7);
    }
    screen.show();
    for (int code = 0; code < 256; ++code) {
        screen.expectShows(1 + code / kPageColumns, 1 + code % kPageColumns);
    }
    const auto glyphOfCode = [&screen](int code) {
        return screen.terminal().glyph(1 + code / kPageColumns, 1 + code % kPageColumns);
    };
    // These literals pin the table itself, because expectShows takes its expected glyph from
    // cp437ToUnicode and would agree with a wrong entry there.
    EXPECT_EQ(glyphOfCode(0x01), U'\u263A');
    EXPECT_EQ(glyphOfCode(0x7F), U'\u2302');
    EXPECT_EQ(glyphOfCode(0xDB), U'\u2588');
    EXPECT_EQ(glyphOfCode(0x00), U' ');
    EXPECT_EQ(glyphOfCode(0xFF), U'\u00A0');
    // No code acted as a control: every glyph is in its own cell and the cell
    // after the last code was never written.
    std::string lastRow;
    // Row 4 starts at code 240, which is 3 * 80. Its text must end with the glyph of code 255: a
    // control code acted on earlier would have shifted or broken the row.
    for (int code = 240; code < 256; ++code) {
        lastRow += cp437ToUtf8(static_cast<std::uint8_t>(code));
    }
    EXPECT_EQ(screen.terminal().rowText(4), lastRow);
}

TEST_P(PresenterTest, ShowsEveryForegroundOnEveryBackground) {
    Screen screen(capabilities());
    // Only 8 backgrounds, because bit 7 of the attribute is blink. Background 6 with foreground 8
    // gives 6 * 16 + 8 = 104, or 0x68.
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 16; ++foreground) {
            screen.put(1 + background, 1 + foreground, 'X',
                       static_cast<Attribute>(background * 16 + foreground));
        }
    }
    screen.show();
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 16; ++foreground) {
            screen.expectShows(1 + background, 1 + foreground);
        }
    }
}

TEST(PresenterColourTest, BrownIsExactInTrueColourNearestIn256AndAnsiYellowInSixteen) {
    Screen trueColour({ColourMode::TrueColour});
    Screen indexed({ColourMode::Indexed256});
    Screen sixteen({ColourMode::Standard16});
    for (Screen* screen : {&trueColour, &indexed, &sixteen}) {
        screen->put(1, 1, 'B', 0x06);  // brown on black
        screen->put(1, 2, 'G', 0x68);  // dark grey on brown
        screen->show();
    }
    EXPECT_EQ(trueColour.terminal().cell(1, 1).foreground, (Rgb{0xAA, 0x55, 0x00}));
    EXPECT_EQ(trueColour.terminal().cell(1, 2).background, (Rgb{0xAA, 0x55, 0x00}));
    EXPECT_EQ(trueColour.terminal().cell(1, 2).foreground, (Rgb{0x55, 0x55, 0x55}));
    // Entry 130 of xterm's cube is #AF5F00, and 240 the grey #585858 (libvterm
    // has cube levels of its own, so the entries are checked, not its RGB).
    EXPECT_EQ(indexed.terminal().cell(1, 1).foregroundIndex, 130);
    EXPECT_EQ(xterm256Rgb(130), (Rgb{0xAF, 0x5F, 0x00}));
    EXPECT_EQ(xterm256Rgb(240), (Rgb{0x58, 0x58, 0x58}));
    EXPECT_EQ(indexed.terminal().cell(1, 2).backgroundIndex, 130);
    EXPECT_EQ(indexed.terminal().cell(1, 2).foregroundIndex, 240);
    // The PC orders its colour bits red, green, blue from the top and ANSI orders them blue,
    // green, red, so brown, 6 or binary 110, becomes 3, binary 011. Dark grey is the intensity bit
    // alone and stays 8.
    EXPECT_EQ(sixteen.terminal().cell(1, 1).foregroundIndex, 3);
    EXPECT_EQ(sixteen.terminal().cell(1, 2).backgroundIndex, 3);
    EXPECT_EQ(sixteen.terminal().cell(1, 2).foregroundIndex, 8);
}

// ---- Blink ------------------------------------------------------------------

TEST_P(PresenterTest, BlinkingCellsHideTheirGlyphAndKeepTheirBackground) {
    Screen screen(capabilities());
    // 0x9E in all: the blink bit, background 1 and foreground 14.
    const Attribute yellowOnBlueBlinking = 0x80 | 0x10 | 14;
    screen.putText(5, 10, "BLINK", yellowOnBlueBlinking);
    screen.putText(5, 15, "still", 0x1F);
    EXPECT_TRUE(Presenter::anyCellBlinks(screen.page()));
    screen.show(true);
    for (int column = 10; column < 20; ++column) {
        screen.expectShows(5, column, true);
    }
    // In ordinary frames the presenter makes the blink itself by alternating the two phases. The
    // terminal's own blink must stay off, or it would run against them.
    EXPECT_FALSE(screen.terminal().cell(5, 10).blink);

    // A mark the presenter does not know about: a redraw would overwrite it.
    screen.feed("\x1b[5;16Hx");
    screen.show(false);
    screen.expectShows(5, 10, false);
    // Fourteen blanks: columns 1 to 9 were never written and 10 to 14 hide BLINK. The x still
    // standing at column 16 shows that the steady cells were not sent again.
    EXPECT_EQ(screen.terminal().rowText(5), "              sxill");
    // The hidden glyph's cell keeps both colours, 14 on 1, not just the background.
    screen.expectColours(screen.terminal().cell(5, 12), 14, 1);

    screen.show(true);
    EXPECT_EQ(screen.terminal().rowText(5), "         BLINKsxill");
}

TEST_P(PresenterTest, FinalFrameLeavesTheTerminalsOwnBlink) {
    Screen screen(capabilities());
    screen.put(3, 3, 'B', 0x80 | 7);
    screen.put(3, 4, 'N', 7);
    // Starting from the off phase makes the final frame bring the B back as well as switch on its
    // blink.
    screen.show(false);
    screen.showFinal();
    EXPECT_EQ(screen.terminal().glyph(3, 3), U'B');
    // The N next to it must come out steady, so the blink has to be switched off again between two
    // cells that otherwise share a pen.
    EXPECT_TRUE(screen.terminal().cell(3, 3).blink);
    EXPECT_FALSE(screen.terminal().cell(3, 4).blink);
    screen.expectShows(3, 4);
}

TEST(PresenterBlinkTest, NoBlinkWithoutTheBlinkBit) {
    PageBytes page{};
    for (std::size_t index = 0; index < kCellCount; ++index) {
        // All attribute bits but blink are set, so a check against the wrong bit would answer yes
        // here.
        page[index * 2 + 1] = 0x7F;
    }
    EXPECT_FALSE(Presenter::anyCellBlinks(page));
    // The last cell of the page, so a scan that ends early would miss it.
    page[cellOffset(25, 80) + 1] = 0x80;
    EXPECT_TRUE(Presenter::anyCellBlinks(page));
}

// ---- Random edits ---------------------------------------------------------------

// After a final frame blinking cells show their glyph in the terminal's own
// blink.
void expectShowsFinalPage(const Screen& screen) {
    // The on phase is the right one to compare with, because the terminal holds the glyph and
    // blinks it itself. The loop then checks that the terminal's blink flag agrees with the
    // attribute of each cell, set or clear.
    screen.expectShowsPage(true);
    for (std::size_t index = 0; index < kCellCount; ++index) {
        const int row = static_cast<int>(index / kPageColumns) + 1;
        const int column = static_cast<int>(index % kPageColumns) + 1;
        EXPECT_EQ(screen.terminal().cell(row, column).blink,
                  blinks(cellAt(screen.page(), index).attribute))
            << "row " << row << " column " << column;
    }
}

// Random edits, frames and now and then a repaint request (after which the
// shell had the terminal and left its pen in some state), starting from what
// the shell left on the terminal.
void showRandomEdits(Screen& screen, std::string_view shellPen) {
    // A fixed seed repeats the same edits with the same standard library, so a failure can be
    // reproduced and the step in its trace found again.
    std::mt19937 random(20240601);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto anyAttribute = [&] {
        // Mostly a few attributes, so neighbours often share one.
        return static_cast<Attribute>(
            between(0, 3) == 0 ? between(0, 255) : std::array{7, 8, 15, 0x87}[between(0, 3)]);
    };
    // Runs of one glyph, blank ones among them, are what erase and repeat
    // sequences are for.
    const auto anyRunGlyph = [&] {
        // A space and code 0 both show as blanks, 0xDB takes three bytes in UTF-8 and x takes one.
        // These differ in when a run sequence pays off and in whether a terminal limited to ASCII
        // repeats may use one.
        return static_cast<std::uint8_t>(std::array{32, 0, 0xDB, int{'x'}}[between(0, 3)]);
    };
    screen.feed(std::string(shellPen));
    // Makes the first frame paint the whole page. Without it cells not yet written would keep the
    // shell's text, and expectShowsPage, which compares every cell, would fail on them.
    screen.presenter().invalidate();
    for (int step = 0; step < 400; ++step) {
        const int edits = between(1, 6);
        for (int edit = 0; edit < edits; ++edit) {
            // Eleven equally likely values: 0 to 5 change one cell, 6 to 8 write a run, 9 scrolls
            // and 10 hands the terminal to the shell and asks for a repaint.
            const int kind = between(0, 10);
            if (kind < 6) {
                screen.put(between(1, 25), between(1, 80),
                           static_cast<std::uint8_t>(between(0, 255)), anyAttribute());
            } else if (kind < 9) {
                const std::size_t first = static_cast<std::size_t>(between(0, kCellCount - 1));
                // A run may cross row ends but not the end of the page. With 2000 cells, a run of
                // 200 from index 1990 is cut to 10.
                const std::size_t count = std::min<std::size_t>(
                    static_cast<std::size_t>(between(1, 200)), kCellCount - first);
                const Attribute attribute = anyAttribute();
                // Half of the runs repeat one glyph, which suits ECH and REP; the others get
                // random printable ASCII, which has to be sent mostly as it is.
                const bool oneGlyph = between(0, 1) == 0;
                const std::uint8_t runGlyph = anyRunGlyph();
                for (std::size_t index = first; index < first + count; ++index) {
                    screen.page()[index * 2] =
                        oneGlyph ? runGlyph : static_cast<std::uint8_t>(between(32, 90));
                    screen.page()[index * 2 + 1] = attribute;
                }
                // Indices count cells and the presenter counts bytes, so both are doubled. One
                // report after the loop covers the run.
                screen.presenter().bytesChanged(first * 2, count * 2);
            } else if (kind < 10) {
                const int top = between(1, 24);
                // The bottom may equal the top, a scroll of one row that only blanks it.
                screen.scroll(top, between(top, 25), anyAttribute());
            } else {
                // The pen is fed first and the repaint asked for after it, as when the shell has
                // just given the terminal back. The presenter must then stop trusting the pen it
                // last set.
                screen.feed(std::string(shellPen));
                screen.presenter().invalidate();
            }
        }
        const int frameKind = between(0, 9);
        // Of ten kinds, 0, 3 and 6 draw the off phase and 9 is a final frame, which ignores this
        // value; the other six draw the on phase.
        const bool blinkVisible = frameKind % 3 != 0;
        if (frameKind == 9) {
            screen.showFinal();
        } else {
            screen.show(blinkVisible);
        }
        SCOPED_TRACE(testing::Message() << "step " << step);
        if (frameKind == 9) {
            expectShowsFinalPage(screen);
        } else {
            screen.expectShowsPage(blinkVisible);
        }
        // Stops at the first bad step. Frames send only changes, so a wrong cell would stay wrong
        // and be reported again at each later step.
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST_P(PresenterTest, AfterEveryFrameTheTerminalShowsThePage) {
    Screen screen(capabilities());
    showRandomEdits(screen, "");
}

// What a shell may have left set when the program starts, and again when it
// comes back after being stopped.
struct LeftoverPen {
    const char* name;
    std::string_view sequence;
};

// Bold, underline and reverse are not part of any page attribute, so setting both colours does not
// clear them; it takes a reset. The last two pens add colours and blink, which the presenter must
// not take for its own.
constexpr LeftoverPen kLeftoverPens[] = {
    {"Bold", "\x1b[1m"},
    {"Underline", "\x1b[4m"},
    {"Reverse", "\x1b[7m"},
    {"BoldUnderlineReverseInColour", "\x1b[1;4;7;33;45m"},
    {"BlinkOnDirectColour", "\x1b[5;38;2;1;2;3;48;2;4;5;6m"},
};

void PrintTo(const LeftoverPen& pen, std::ostream* out) {
    *out << pen.name;
}

class LeftoverPenTest : public testing::TestWithParam<std::tuple<CapabilityCase, LeftoverPen>> {};

// The leftover pen is in force at the start and again at each random repaint request. If the
// presenter only sent its colours, the attributes left over would show on the cells it draws next.
TEST_P(LeftoverPenTest, NothingTheShellLeftInThePenShows) {
    const auto& [capabilityCase, pen] = GetParam();
    Screen screen(capabilityCase.capabilities);
    fillWithShellText(screen.terminal());
    showRandomEdits(screen, pen.sequence);
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndPen, LeftoverPenTest,
                         testing::Combine(testing::ValuesIn(kCapabilityCases),
                                          testing::ValuesIn(kLeftoverPens)),
                         [](const testing::TestParamInfo<LeftoverPenTest::ParamType>& testCase) {
                             // The parameter is a tuple without a name of its own, so the two
                             // names are joined, as in Standard16Bold. Test names must be unique
                             // and made of letters, digits or underscores.
                             return std::string(std::get<0>(testCase.param).name) +
                                    std::get<1>(testCase.param).name;
                         });

// ---- Cells the program never wrote, and scrolling -------------------------------

TEST_P(PresenterTest, CellsNeverWrittenKeepWhatTheTerminalShowed) {
    // Attribute 0 is also what a cell nobody wrote holds on the page.
    for (const Attribute attribute : {Attribute{7}, Attribute{0}}) {
        Screen screen(capabilities());
        fillWithShellText(screen.terminal());
        // X and Y leave one cell between them. Writing over so short a gap is cheaper than a
        // cursor move, but only for cells whose content the presenter knows; here it has to step
        // over the h of the shell's text.
        screen.put(4, 1, 'X', attribute);
        screen.put(4, 3, 'Y', attribute);
        screen.show();
        EXPECT_EQ(screen.terminal().rowText(4), "XhYll 4");
        EXPECT_EQ(screen.terminal().rowText(3), shellLine(3));
    }
}

TEST_P(PresenterTest, ScrollMovesTheShellTextAboveTheReport) {
    Screen screen(capabilities());
    fillWithShellText(screen.terminal());
    screen.putText(25, 1, "ERR", 7);
    screen.show();
    // Only three cells were written, so the rest of "shell 25" still stands behind them.
    EXPECT_EQ(screen.terminal().rowText(25), "ERRll 25");

    screen.scroll(1, 25, 7);
    screen.putText(25, 1, "Hit", 7);
    screen.show();
    // The presenter does not know the shell's text and cannot redraw it, so it can only have moved
    // up by a real scroll of the terminal.
    for (int row = 1; row <= 23; ++row) {
        EXPECT_EQ(screen.terminal().rowText(row), shellLine(row + 1));
    }
    EXPECT_EQ(screen.terminal().rowText(24), "ERRll 25");
    // Unlike the rows above, the row blanked by the scroll is known in full. Nothing of the
    // shell's text may remain after "Hit", and column 40 must be a blank in attribute 7.
    EXPECT_EQ(screen.terminal().rowText(25), "Hit");
    screen.expectShows(25, 40);

    // The moved shell text is still not the presenter's: a write next to it
    // leaves it alone.
    screen.put(1, 3, 'Z', 7);
    screen.show();
    EXPECT_EQ(screen.terminal().rowText(1), "shZll 2");
}

TEST_P(PresenterTest, ScrollsBetweenFramesAreAllApplied) {
    Screen screen(capabilities());
    fillWithShellText(screen.terminal());
    // No frame is drawn until all three scrolls are done, so pending text has to move with its
    // row. "one" goes from row 24 to 23, 22 and 21, and "two" from 25 to 24 and 23. The shell's
    // row 25 ends on 22, since all three scrolls move it.
    screen.putText(24, 1, "one", 7);
    screen.scroll(1, 25, 7);
    screen.putText(25, 1, "two", 7);
    screen.scroll(1, 25, 7);
    screen.putText(25, 1, "three", 7);
    screen.scroll(1, 24, 7);  // the text view only: row 25 stays
    screen.show();
    EXPECT_EQ(screen.terminal().rowText(1), shellLine(4));
    EXPECT_EQ(screen.terminal().rowText(21), "onell 24");
    EXPECT_EQ(screen.terminal().rowText(22), shellLine(25));
    EXPECT_EQ(screen.terminal().rowText(23), "two");
    EXPECT_EQ(screen.terminal().rowText(24), "");
    EXPECT_EQ(screen.terminal().rowText(25), "three");
}

TEST_P(PresenterTest, WritingTheBottomRightCellDoesNotScroll) {
    Screen screen(capabilities());
    fillWithShellText(screen.terminal());
    screen.put(25, 80, 'E', 7);
    screen.put(25, 1, 'S', 7);
    screen.show();
    // Had the terminal wrapped after the last cell, the screen would have moved up and row 1 would
    // show "shell 2".
    EXPECT_EQ(screen.terminal().rowText(1), shellLine(1));
    EXPECT_EQ(screen.terminal().glyph(25, 80), U'E');
    EXPECT_EQ(screen.terminal().glyph(25, 1), U'S');
}

// ---- Cursor ------------------------------------------------------------------

TEST_P(PresenterTest, CursorStaysWhereTheProgramFoundItUntilHidden) {
    Screen screen(capabilities());
    screen.putText(1, 1, "picture", 7);
    screen.show(true, CursorPlacement{7, 12});
    EXPECT_TRUE(screen.terminal().cursorVisible());
    EXPECT_EQ(screen.terminal().cursor(), (TerminalCursor{7, 12}));
    EXPECT_EQ(screen.terminal().rowText(1), "picture");

    // The cursor is already shown at that place, so not even a hide and show pair is sent.
    EXPECT_EQ(screen.show(true, CursorPlacement{7, 12}), "");

    // Dropping the placement is a change by itself: it takes bytes to hide the cursor although no
    // cell differs. Asking once more costs nothing.
    EXPECT_NE(screen.show(true, std::nullopt), "");
    EXPECT_FALSE(screen.terminal().cursorVisible());
    EXPECT_EQ(screen.show(true, std::nullopt), "");

    // Once hidden, it stays hidden.
    screen.put(2, 1, 'x', 7);
    screen.show(true, CursorPlacement{7, 12});
    EXPECT_FALSE(screen.terminal().cursorVisible());
    EXPECT_EQ(screen.terminal().glyph(2, 1), U'x');
}

TEST_P(PresenterTest, FirstFrameHidesTheCursorAndTurnsAutowrapOff) {
    Screen screen(capabilities());
    screen.put(1, 1, 'a', 7);
    screen.show();
    EXPECT_FALSE(screen.terminal().cursorVisible());
    // With autowrap off the cursor stays at column 80, so y replaces x there instead of going to
    // row 6.
    screen.feed("\x1b[5;80Hxy");
    EXPECT_EQ(screen.terminal().glyph(5, 80), U'y');
    EXPECT_EQ(screen.terminal().rowText(6), "");
}

TEST_P(PresenterTest, HandBackShowsTheCursorAndWrapsAgain) {
    Screen screen(capabilities());
    screen.put(1, 1, 'a', 0x1F);
    screen.show();
    screen.feed(Presenter::handBack(CursorPlacement{20, 79}));
    EXPECT_TRUE(screen.terminal().cursorVisible());
    EXPECT_EQ(screen.terminal().cursor(), (TerminalCursor{20, 79}));
    // From column 79, a and b fill the row and c wraps to 21/1, which shows that autowrap is back
    // on.
    screen.feed("abc");
    EXPECT_EQ(screen.terminal().glyph(21, 1), U'c');
    // The frame left the pen at 0x1F. No index on the new text means default colours; in the modes
    // that send palette colours, a pen not reset would show up here.
    EXPECT_FALSE(screen.terminal().cell(21, 1).foregroundIndex.has_value());
}

TEST(PresenterHandBackTest, IsSafeWhenNothingWasDrawn) {
    VirtualTerminal terminal;
    terminal.feed("\x1b[?25l");
    // handBack is static and needs no presenter, so it works from a terminal state that no frame
    // has set up. It must not clear or write anything either.
    terminal.feed(Presenter::handBack(CursorPlacement{25, 1}));
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(terminal.cursor(), (TerminalCursor{25, 1}));
    EXPECT_EQ(terminal.rowText(1), "");
}

// ---- Synchronized output ---------------------------------------------------

// A frame large enough to reach the terminal in several reads goes inside
// the marks, so that it never shows half drawn; a small one would only grow
// by them.
struct FrameSizeCase {
    const char* name;
    // Applied after a first frame has been shown, so the next frame holds this change alone.
    void (*change)(Screen&);
    bool synchronized;
};

// Changes all 2000 cells, from x on black to letters on blue, so the glyphs alone come to 2000
// bytes.
void loadPicture(Screen& screen) {
    for (int row = 1; row <= kPageRows; ++row) {
        screen.putText(row, 1, std::string(kPageColumns, static_cast<char>('A' + row % 26)),
                       static_cast<Attribute>(0x10 + row % 7));
    }
}

// Four cells with a colour change before each: many sequences for few glyphs, yet far too few
// bytes to need the marks.
void shimmerStep(Screen& screen) {
    const Attribute colours[] = {8, 7, 15, 7};
    for (int column = 5; column < 9; ++column) {
        screen.put(23, column, static_cast<std::uint8_t>('a' + column), colours[column - 5]);
    }
}

// 67 blanks in one pen cost little more than 67 bytes even when written as plain spaces.
void wipeFrame(Screen& screen) {
    for (int column = 1; column <= 67; ++column) {
        screen.put(10, column, kBlankCharacter, 7);
    }
}

// Leaves the page as it is; the size of the frame comes from sending every cell again.
void repaint(Screen& screen) {
    screen.presenter().invalidate();
}

constexpr FrameSizeCase kFrameSizeCases[] = {
    {"PictureLoad", loadPicture, true},
    {"Repaint", repaint, true},
    {"ShimmerStep", shimmerStep, false},
    {"WipeFrame", wipeFrame, false},
};

void PrintTo(const FrameSizeCase& frameSizeCase, std::ostream* out) {
    *out << frameSizeCase.name;
}

class SynchronizedOutputTest : public testing::TestWithParam<FrameSizeCase> {};

TEST_P(SynchronizedOutputTest, MarksOnlyAroundFramesThatCouldTear) {
    Screen screen({.colourMode = ColourMode::TrueColour, .synchronizedOutput = true});
    for (int row = 1; row <= kPageRows; ++row) {
        screen.putText(row, 1, std::string(kPageColumns, 'x'), 0x07);
    }
    // This frame paints the whole page and sets up the terminal. Its bytes are dropped so that
    // they do not count towards the frame under test.
    screen.show();
    GetParam().change(screen);
    const std::string bytes = screen.show();
    // An empty frame has no marks either and would pass the cases that expect none.
    ASSERT_FALSE(bytes.empty());
    const bool begins = bytes.starts_with(sequence::kBeginSynchronizedUpdate);
    const bool ends = bytes.ends_with(sequence::kEndSynchronizedUpdate);
    // Both ends are checked, so that a frame opened but not closed, which could leave the terminal
    // holding back its output, fails.
    EXPECT_EQ(begins, GetParam().synchronized);
    EXPECT_EQ(ends, GetParam().synchronized);
    screen.expectShowsPage(true);
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, SynchronizedOutputTest, testing::ValuesIn(kFrameSizeCases),
                         caseName);

// ---- Only what changed ---------------------------------------------------------

TEST_P(PresenterTest, NothingChangedMeansAnEmptyFrame) {
    Screen screen(capabilities());
    // With nothing written and the cursor left where it is, even the first frame sends nothing,
    // not the usual mode settings.
    EXPECT_EQ(screen.show(true, CursorPlacement{1, 1}), "");
    screen.putText(10, 10, "same", 7);
    screen.show();
    EXPECT_FALSE(screen.presenter().hasWork());
    EXPECT_EQ(screen.show(), "");
    screen.putText(10, 10, "same", 7);
    // A report counts as work even if the bytes are the same. Only the frame compares the cells
    // with what the terminal shows and finds nothing to send.
    EXPECT_TRUE(screen.presenter().hasWork());
    EXPECT_EQ(screen.show(), "");
}

TEST_P(PresenterTest, OneChangedCellIsAllThatIsSent) {
    Screen screen(capabilities());
    for (int row = 1; row <= kPageRows; ++row) {
        screen.putText(row, 1, std::string(kPageColumns, static_cast<char>('A' + row)), 0x17);
    }
    screen.show();
    screen.feed("\x1b[10;10Hm");  // a mark a full redraw would wipe

    screen.put(3, 3, 0xDB, 0x1E);
    const std::string bytes = screen.show();
    screen.expectShows(3, 3);
    EXPECT_EQ(screen.terminal().glyph(10, 10), U'm');
    // In true colour this takes about 27 bytes: 6 for the move, 18 for the new foreground and 3
    // for the block. The background stays blue and is not sent again. The bound leaves room for
    // the other modes but not for a redrawn row.
    EXPECT_LT(bytes.size(), 60U);
}

TEST_P(PresenterTest, InvalidateRepaintsEveryCell) {
    Screen screen(capabilities());
    fillWithShellText(screen.terminal());
    // Nothing was written, so this frame leaves the shell's text alone. The repaint request then
    // makes the presenter claim every cell, and those still zero on the page come out blank.
    screen.show();
    screen.presenter().invalidate();
    screen.show();
    screen.expectShowsPage(true);
    EXPECT_EQ(screen.terminal().rowText(1), "");
}

TEST_P(PresenterTest, AfterInvalidateTheCursorIsHiddenAgain) {
    Screen screen(capabilities());
    screen.put(1, 1, 'a', 0x07);
    screen.show();
    ASSERT_FALSE(screen.terminal().cursorVisible());
    // Meanwhile the program was stopped and the shell showed the cursor.
    screen.feed("\x1b[?25h\x1b[?7h");
    screen.presenter().invalidate();
    screen.show();
    EXPECT_FALSE(screen.terminal().cursorVisible());
    screen.expectShowsPage(true);
}

}  // namespace
}  // namespace morrowg1::console
