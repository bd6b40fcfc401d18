/*
 * Reads an emulated terminal cell by cell and turns what it shows into answers a test can check.
 * Picture and wipe comparisons treat blanks of different code points as equal, while the prompt
 * check goes through pcForeground, which finds the palette entry behind a cell for a given colour
 * naming. Rows and columns count from 1. The functions keep no state between calls, so a snapshot
 * from glyphsOf has to be taken before the wipe that partlyWipedInOrder judges.
 */
#include "tests/e2e/ScreenReading.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "console/images/ScreenImageFormat.h"
#include "console/page/Cp437.h"
#include "console/page/Palette.h"
#include "console/page/Utf8.h"
#include "tests/support/PromptFrame.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::e2e {
namespace {

using console::ColourIndex;
using console::kPageColumns;
using console::kPageRows;

constexpr int kColourCount = 16;

// Code page 437 has three blanks (0, 32, 255); a terminal may show any as
// a space or a no-break space.
bool blankGlyph(char32_t glyph) {
    return glyph == U' ' || glyph == U'\u00A0' || glyph == 0;
}

bool sameGlyph(char32_t shown, char32_t expected) {
    return shown == expected || (blankGlyph(shown) && blankGlyph(expected));
}

}  // namespace

std::string textAt(const VirtualTerminal& terminal, int row, int column, int length) {
    std::string text;
    // Stops at the right edge of the page, so a length that runs past it gives a shorter text
    // instead of reading outside the row.
    for (int offset = 0; offset < length && column + offset <= kPageColumns; ++offset) {
        console::appendUtf8(text, terminal.glyph(row, column + offset));
    }
    return text;
}

bool cellsBlank(const VirtualTerminal& terminal, int row, int firstColumn, int lastColumn) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (!blankGlyph(terminal.glyph(row, column))) {
            return false;
        }
    }
    return true;
}

bool rowBlank(const VirtualTerminal& terminal, int row) {
    return cellsBlank(terminal, row, 1, kPageColumns);
}

bool screenBlank(const VirtualTerminal& terminal) {
    for (int row = 1; row <= kPageRows; ++row) {
        if (!rowBlank(terminal, row)) {
            return false;
        }
    }
    return true;
}

const char* terminalTypeFor(ColourNaming naming) {
    return naming == ColourNaming::Standard16 ? "xterm" : "xterm-256color";
}

namespace {

bool namesColour(const console::TerminalCell& cell, ColourIndex pc, ColourNaming naming) {
    switch (naming) {
        case ColourNaming::Standard16:
            return cell.foregroundIndex == console::ansiColourOf(pc);
        case ColourNaming::Indexed256:
            return cell.foregroundIndex == console::xterm256ColourOf(pc);
        case ColourNaming::TrueColour:
            // A cell with a palette index is refused even if its RGB matches, because here the
            // program has to name the colour by value.
            return !cell.foregroundIndex && cell.foreground == console::paletteRgb(pc);
    }
    return false;
}

}  // namespace

// Tries the colours from 0 up, so if two of them had the same name on this terminal the lower one
// would be returned.
std::optional<ColourIndex> pcForeground(const console::TerminalCell& cell, ColourNaming naming) {
    for (int colour = 0; colour < kColourCount; ++colour) {
        const auto pc = static_cast<ColourIndex>(colour);
        if (namesColour(cell, pc, naming)) {
            return pc;
        }
    }
    return std::nullopt;
}

// Works in two passes: the first finds the single bright glyph, the second checks every glyph
// against the colours that belong to that position. A frame caught half drawn fails one of them
// and gives no slot.
std::optional<int> promptHighlight(const VirtualTerminal& terminal, ColourNaming naming) {
    if (textAt(terminal, kPromptRow, 1, static_cast<int>(kPromptText.size())) != kPromptText) {
        return std::nullopt;
    }
    std::optional<int> brightSlot;
    for (int slot = 1; slot <= static_cast<int>(kPromptText.size()); ++slot) {
        if (pcForeground(terminal.cell(kPromptRow, slot), naming) == console::kPromptBright) {
            // A second bright glyph means two frames are mixed on the screen.
            if (brightSlot) {
                return std::nullopt;
            }
            brightSlot = slot;
        }
    }
    if (!brightSlot || *brightSlot == 24) {
        return std::nullopt;
    }
    // With the bright slot known, the whole frame is determined, neighbours included, so one glyph
    // left over from the previous frame is enough to reject it.
    for (int slot = 1; slot <= static_cast<int>(kPromptText.size()); ++slot) {
        if (pcForeground(terminal.cell(kPromptRow, slot), naming) !=
            console::promptGlyphColour(slot, *brightSlot)) {
            return std::nullopt;
        }
    }
    return brightSlot;
}

console::PageBytes loadPicture(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = console::fileBytes(file);
    console::PageBytes page{};
    // Must come before the copy, which would otherwise read past the end of a short file. Bytes
    // after the page are ignored.
    if (bytes.size() < console::ScreenImageHeader::kSize + page.size()) {
        throw std::runtime_error("not a full-page screen image: " + file.string());
    }
    std::copy_n(bytes.begin() + console::ScreenImageHeader::kSize, page.size(), page.begin());
    return page;
}

bool rowShowsPicture(const VirtualTerminal& terminal, const console::PageBytes& picture, int row,
                     int firstColumn, int lastColumn) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
        // Just the character byte of the cell is looked up; the picture's colours play no part in
        // the comparison.
        const auto code = picture[console::cellOffset(row, column)];
        if (!sameGlyph(terminal.glyph(row, column), console::cp437ToUnicode(code))) {
            return false;
        }
    }
    return true;
}

int firstRowNotShowing(const VirtualTerminal& terminal, const console::PageBytes& picture,
                       int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!rowShowsPicture(terminal, picture, row)) {
            return row;
        }
    }
    // Rows count from 1, so 0 cannot be mistaken for a row. An empty range gives 0 too.
    return 0;
}

ScreenGlyphs glyphsOf(const VirtualTerminal& terminal) {
    ScreenGlyphs glyphs;
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= kPageColumns; ++column) {
            glyphs.push_back(terminal.glyph(row, column));
        }
    }
    return glyphs;
}

// Walks the area in reading order and allows one change, from wiped to kept. If A, B and C stood
// there, blank, blank, C is a wipe in progress; blank, B, blank is not, since a wiped cell follows
// a kept one.
bool partlyWipedInOrder(const ScreenGlyphs& before, const VirtualTerminal& terminal,
                        const CellArea& area) {
    bool sawWiped = false;
    bool sawKept = false;
    for (int row = area.top; row <= area.bottom; ++row) {
        for (int column = area.left; column <= area.right; ++column) {
            const char32_t was = before[console::cellIndex(row, column)];
            const char32_t now = terminal.glyph(row, column);
            // A cell that was blank before looks the same wiped or not, so it says nothing about
            // the order and is skipped.
            if (blankGlyph(was)) {
                continue;
            }
            if (blankGlyph(now)) {
                if (sawKept) {
                    return false;
                }
                sawWiped = true;
            } else if (now == was) {
                sawKept = true;
            } else {
                // The cell shows neither its old glyph nor a blank, so something other than the
                // wipe has written there.
                return false;
            }
        }
    }
    // Both kinds are required: an untouched area and a fully wiped one are not half done.
    return sawWiped && sawKept;
}

bool showsOnlyTheNotice(const VirtualTerminal& terminal, const std::vector<NoticeLine>& lines) {
    for (int row = 1; row <= terminal.rows(); ++row) {
        std::string expected;
        for (const NoticeLine& line : lines) {
            if (line.row == row) {
                // Columns count from 1, so a line at column 5 gets four spaces in front. Should
                // two lines name the same row, the later one replaces the earlier.
                expected = std::string(static_cast<std::size_t>(line.column - 1), ' ') + line.text;
            }
        }
        if (terminal.rowText(row) != expected) {
            return false;
        }
    }
    return true;
}

std::string screenDump(const VirtualTerminal& terminal) {
    std::string dump;
    for (int row = 1; row <= kPageRows; ++row) {
        std::string number = std::to_string(row);
        // Right-aligns the number in three places, so row 7 and row 12 keep their text in the same
        // column. The subtraction needs numbers of at most three digits.
        dump += std::string(3 - number.size(), ' ') + number + "|" + terminal.rowText(row) + "\n";
    }
    const auto cursor = terminal.cursor();
    dump += "cursor " + std::to_string(cursor.row) + "," + std::to_string(cursor.column) +
            (terminal.cursorVisible() ? " visible" : " hidden") + "\n";
    return dump;
}

}  // namespace morrowg1::e2e
