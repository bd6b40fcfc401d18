// What a person would read off the emulated screen: texts at positions, the
// PC colour of a cell, the state of the prompt, and whether rows show one of
// the pictures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/page/PageLayout.h"
#include "tests/support/IntroTexts.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::e2e {

using console::VirtualTerminal;

// How the program names colours on this terminal: the 16 standard slots,
// entries of the 256-colour palette, or RGB.
enum class ColourNaming { Standard16, Indexed256, TrueColour };

// The TERM that has the program name colours so (with COLORTERM=truecolor
// for RGB): "xterm" has 8 colours, "xterm-256color" 256.
const char* terminalTypeFor(ColourNaming naming);

using console::kPromptRow;
using console::kPromptText;

// The cells from (row, column) on, as UTF-8.
std::string textAt(const VirtualTerminal& terminal, int row, int column, int length);
bool rowBlank(const VirtualTerminal& terminal, int row);
bool cellsBlank(const VirtualTerminal& terminal, int row, int firstColumn, int lastColumn);
bool screenBlank(const VirtualTerminal& terminal);

// The PC colour (0-15) that the cell's foreground shows, if it is one of them
// named the way this terminal is addressed.
std::optional<console::ColourIndex> pcForeground(const console::TerminalCell& cell,
                                                 ColourNaming naming);

// When row 23 shows a whole prompt frame (the text, one bright white glyph,
// its neighbours light grey, the rest dark grey, glyph 24 never bright), the
// slot of the bright glyph, 1-25.
std::optional<int> promptHighlight(const VirtualTerminal& terminal, ColourNaming naming);

// A screen image file: the page it puts on the screen.
console::PageBytes loadPicture(const std::filesystem::path& file);
// Whether the row shows the picture's glyphs from firstColumn to lastColumn.
bool rowShowsPicture(const VirtualTerminal& terminal, const console::PageBytes& picture, int row,
                     int firstColumn = 1, int lastColumn = console::kPageColumns);
// The first row (from 1) whose glyphs differ from the picture, or 0.
int firstRowNotShowing(const VirtualTerminal& terminal, const console::PageBytes& picture,
                       int firstRow, int lastRow);

// The glyphs of every cell, row by row, to compare later screens with.
using ScreenGlyphs = std::vector<char32_t>;
ScreenGlyphs glyphsOf(const VirtualTerminal& terminal);

// A rectangle of cells, rows and columns from 1, both ends included.
struct CellArea {
    int top = 1;
    int bottom = console::kPageRows;
    int left = 1;
    int right = console::kPageColumns;
};
inline constexpr CellArea kWholeScreen{};
inline constexpr CellArea kTextBox{12, 23, 26, 56};

// A wipe of the area seen half done: of the cells that showed something
// before it, the first ones (row by row) are blank and the later ones still
// show what they showed.
bool partlyWipedInOrder(const ScreenGlyphs& before, const VirtualTerminal& terminal,
                        const CellArea& area);

// A line of the small-window notice where it stands in the window.
struct NoticeLine {
    int row;
    int column;
    std::string text;
};

// Every row of the window as it should read: the notice's lines where they
// belong, the rest blank.
bool showsOnlyTheNotice(const VirtualTerminal& terminal, const std::vector<NoticeLine>& lines);

// The whole screen as text lines, for failure messages.
std::string screenDump(const VirtualTerminal& terminal);

}  // namespace morrowg1::e2e
