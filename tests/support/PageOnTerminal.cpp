/*
 * Compares an emulated terminal with a page cell by cell, in reading order, and describes the
 * first mismatch in words. Each page cell is turned into the glyph and colours the terminal should
 * hold, and showsColours judges the colours by the mode in use.
 */
#include "tests/support/PageOnTerminal.h"

#include <sstream>

#include "console/page/Cp437.h"
#include "console/page/Palette.h"

namespace morrowg1::console {

// In the two indexed modes the slot itself must match: a cell whose colour has no index fails,
// even if its RGB looks the same. In 24-bit colour only the RGB counts.
bool showsColours(const TerminalCell& cell, ColourIndex foreground, ColourIndex background,
                  ColourMode colourMode) {
    switch (colourMode) {
        case ColourMode::TrueColour:
            return cell.foreground == paletteRgb(foreground) &&
                   cell.background == paletteRgb(background);
        case ColourMode::Indexed256:
            return cell.foregroundIndex == xterm256ColourOf(foreground) &&
                   cell.backgroundIndex == xterm256ColourOf(background);
        case ColourMode::Standard16:
            return cell.foregroundIndex == ansiColourOf(foreground) &&
                   cell.backgroundIndex == ansiColourOf(background);
    }
    // Reached only by a value that is none of the three modes.
    return false;
}

std::string firstDifferenceFromPage(const VirtualTerminal& terminal, const PageBytes& page,
                                    ColourMode colourMode, bool blinkVisible) {
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= kPageColumns; ++column) {
            const ScreenCell cell = cellAt(page, cellIndex(row, column));
            const TerminalCell shown = terminal.cell(row, column);
            // In the off phase only the glyph changes to a blank; the cell must still show both
            // its colours.
            const bool hidden = blinks(cell.attribute) && !blinkVisible;
            const char32_t glyph = hidden ? U' ' : cp437ToUnicode(cell.character);
            // Bold, underline and reverse fail a cell even when its glyph and colours are right.
            const bool same = shown.glyph == glyph &&
                              showsColours(shown, foregroundOf(cell.attribute),
                                           backgroundOf(cell.attribute), colourMode) &&
                              !shown.bold && !shown.underline && !shown.reverse;
            if (!same) {
                std::ostringstream sentence;
                // The stream stays in hex until told otherwise, hence the returns to dec. The int
                // casts print small values as numbers instead of characters, and a colour without
                // an index is printed as 0.
                sentence << "row " << row << " column " << column << " should show U+" << std::hex
                         << static_cast<unsigned>(glyph) << " in attribute " << std::dec
                         << int{cell.attribute} << " but shows U+" << std::hex
                         << static_cast<unsigned>(shown.glyph) << std::dec << " fg "
                         << int{shown.foregroundIndex.value_or(0)} << " bg "
                         << int{shown.backgroundIndex.value_or(0)} << " rgb "
                         << int{shown.foreground.red} << ',' << int{shown.foreground.green} << ','
                         << int{shown.foreground.blue} << (shown.bold ? " bold" : "")
                         << (shown.underline ? " underline" : "")
                         << (shown.reverse ? " reverse" : "");
                return sentence.str();
            }
        }
    }
    return {};
}

}  // namespace morrowg1::console
