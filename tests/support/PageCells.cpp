/*
 * Writes characters and attributes into a page's bytes, with putText and fillCells both going
 * through putCell for each cell.
 */
#include "tests/support/PageCells.h"

namespace morrowg1::console {

void putCell(PageBytes& page, int row, int column, std::uint8_t code, Attribute attribute) {
    const std::size_t offset = cellOffset(row, column);
    page[offset] = code;
    page[offset + 1] = attribute;
}

// The column runs on without wrapping, so the text must fit its row.
void putText(PageBytes& page, int row, int column, std::string_view text, Attribute attribute) {
    for (const char letter : text) {
        putCell(page, row, column++, static_cast<std::uint8_t>(letter), attribute);
    }
}

// Both bounds are inclusive; a bottom above top, or a right before left, writes nothing.
void fillCells(PageBytes& page, int top, int bottom, int left, int right, Attribute attribute) {
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            putCell(page, row, column, kBlankCharacter, attribute);
        }
    }
}

}  // namespace morrowg1::console
