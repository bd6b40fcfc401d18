// What a person would read off the emulated screen: texts at positions, the
// PC colour of a cell, the state of the prompt, and whether rows show one of
// the pictures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/PageLayout.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::e2e {

using console::VirtualTerminal;

// How the program names colours on this terminal: palette slots, or RGB.
enum class ColourNaming { Standard16, TrueColour };

inline constexpr int kPromptRow = 23;
inline constexpr std::string_view kPromptText = "Press any key to continue";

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

// The whole screen as text lines, for failure messages.
std::string screenDump(const VirtualTerminal& terminal);

}  // namespace morrowg1::e2e
