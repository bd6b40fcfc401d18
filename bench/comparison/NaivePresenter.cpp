/*
 * Repaints every cell on each call and keeps no earlier page, so an unchanged page costs as much
 * as a new one.
 */
#include "bench/comparison/NaivePresenter.h"

#include "console/page/Cp437.h"
#include "console/rendering/CursorMotion.h"
#include "console/rendering/Pen.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::bench {

std::string NaivePresenter::setUp() {
    // With autowrap off, the glyph in the last column cannot push the cursor onto the next row.
    return std::string(console::sequence::kHideCursor) +
           std::string(console::sequence::kAutowrapOff);
}

std::string NaivePresenter::frame(const console::PageBytes& page) {
    std::string out;
    for (int row = 1; row <= console::kPageRows; ++row) {
        console::appendCursorPosition(out, row, 1);
        for (int column = 1; column <= console::kPageColumns; ++column) {
            const console::ScreenCell cell = console::cellAt(page, console::cellIndex(row, column));
            const console::Pen pen{console::foregroundOf(cell.attribute),
                                   console::backgroundOf(cell.attribute), false};
            // No previous pen is passed, so both colours are set again even between cells that
            // share them.
            console::appendPenChange(out, std::nullopt, pen, colourMode_);
            out += console::cp437ToUtf8(cell.character);
        }
    }
    return out;
}

}  // namespace morrowg1::bench
