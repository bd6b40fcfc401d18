/*
 * Encodes a page as the bytes for just the cells that differ from what was last written. For each
 * such cell frame has moveTo bring the cursor there and setColours adjust the pen, then appends
 * the glyph. shown_, cursor_ and colours_ track the terminal as those bytes leave it, so every
 * returned string must reach it, in order and after setUp's. All three start empty, which makes
 * the first frame write every cell from an absolute position with a full colour setting.
 */
#include "bench/comparison/CarefulBound.h"

#include <string_view>
#include <vector>

#include "console/page/Cp437.h"
#include "console/page/Palette.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::bench {

namespace {

using console::sequence::kControlSequenceIntroducer;

// A count of 1 is the default of these sequences and is left out. A count of 0 must not be passed
// for a relative move, since terminals take it as 1; the callers rule it out first.
std::string csi(int count, char final) {
    std::string out(kControlSequenceIntroducer);
    if (count != 1) {
        out += std::to_string(count);
    }
    out += final;
    return out;
}

// The list must not be empty. On a tie the earliest candidate wins, and the result refers into the
// list, so it lives no longer than that.
const std::string& shortest(const std::vector<std::string>& candidates) {
    const std::string* best = &candidates.front();
    for (const std::string& candidate : candidates) {
        if (candidate.size() < best->size()) {
            best = &candidate;
        }
    }
    return *best;
}

// Every way to change the column on a row; `from` 81 allows only the
// absolute ones.
std::vector<std::string> columnMoves(int from, int to) {
    // One empty move, not an empty list: moveTo pairs every row move with every column move, and
    // an empty list would leave no pairs.
    if (from == to) {
        return {""};
    }
    std::vector<std::string> moves{csi(to, 'G'), "\r" + (to == 1 ? "" : csi(to - 1, 'C'))};
    if (from <= console::kPageColumns) {
        moves.push_back(to > from ? csi(to - from, 'C') : csi(from - to, 'D'));
        if (to < from) {
            // One byte a column, so shorter than CUB for up to three columns back.
            moves.push_back(std::string(static_cast<std::size_t>(from - to), '\b'));
        }
    }
    return moves;
}

// Every way to change the row; the column stays.
std::vector<std::string> rowMoves(int from, int to) {
    if (from == to) {
        return {""};
    }
    std::vector<std::string> moves{csi(to, 'd')};
    if (to > from) {
        moves.push_back(csi(to - from, 'B'));
        // A line feed keeps the column only if the terminal line does not turn it into CR LF.
        moves.push_back(std::string(static_cast<std::size_t>(to - from), '\n'));
    } else {
        moves.push_back(csi(from - to, 'A'));
    }
    return moves;
}

std::string colourParameter(console::ColourIndex colour, bool foreground,
                            console::ColourMode colourMode) {
    switch (colourMode) {
        case console::ColourMode::TrueColour: {
            const console::Rgb rgb = console::paletteRgb(colour);
            return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(rgb.red) + ';' +
                   std::to_string(rgb.green) + ';' + std::to_string(rgb.blue);
        }
        case console::ColourMode::Indexed256:
            return std::string(foreground ? "38;5;" : "48;5;") +
                   std::to_string(console::xterm256ColourOf(colour));
        case console::ColourMode::Standard16: {
            const int ansi = console::ansiColourOf(colour);
            if (!foreground) {
                // Backgrounds use the eight base codes alone: 4 and 12 both give 44, while as
                // foregrounds they give 34 and 94.
                return std::to_string(40 + ansi % 8);
            }
            return std::to_string(ansi < 8 ? 30 + ansi : 90 + ansi - 8);
        }
    }
    return {};
}

}  // namespace

std::string CarefulBound::setUp() {
    return std::string(console::sequence::kHideCursor) +
           std::string(console::sequence::kAutowrapOff);
}

std::string CarefulBound::frame(const console::PageBytes& page) {
    std::string out;
    for (std::size_t index = 0; index < console::kCellCount; ++index) {
        const console::ScreenCell cell = console::cellAt(page, index);
        if (shown_[index] == cell) {
            continue;
        }
        // With 80 columns, index 85 is row 2, column 6.
        const int row = static_cast<int>(index) / console::kPageColumns + 1;
        const int column = static_cast<int>(index) % console::kPageColumns + 1;
        moveTo(out, row, column);
        setColours(out, static_cast<console::Attribute>(cell.attribute & 0x7F));
        out += console::cp437ToUtf8(cell.character);
        shown_[index] = cell;
        cursor_ = Cursor{row, column + 1};
    }
    return out;
}

void CarefulBound::moveTo(std::string& out, int row, int column) {
    std::string cup = std::string(kControlSequenceIntroducer) + std::to_string(row);
    if (column != 1) {
        cup += ';' + std::to_string(column);
    }
    cup += 'H';
    if (!cursor_) {
        out += cup;
        return;
    }
    if (cursor_->row == row && cursor_->column == column) {
        return;
    }
    // From row 3, column 81 to row 4, column 1, CUP takes four bytes, but a line feed and a
    // carriage return take two.
    std::vector<std::string> candidates{cup};
    for (const std::string& vertical : rowMoves(cursor_->row, row)) {
        for (const std::string& horizontal : columnMoves(cursor_->column, column)) {
            candidates.push_back(vertical + horizontal);
        }
    }
    out += shortest(candidates);
}

void CarefulBound::setColours(std::string& out, console::Attribute attribute) {
    if (colours_ == attribute) {
        return;
    }
    const console::ColourIndex foreground = console::foregroundOf(attribute);
    const console::ColourIndex background = console::backgroundOf(attribute);
    std::string parameters;
    // The pen is still unknown, so a reset comes before both colours.
    if (!colours_) {
        parameters = "0;" + colourParameter(foreground, true, colourMode_) + ';' +
                     colourParameter(background, false, colourMode_);
    } else {
        if (console::foregroundOf(*colours_) != foreground) {
            parameters = colourParameter(foreground, true, colourMode_);
        }
        if (console::backgroundOf(*colours_) != background) {
            parameters +=
                (parameters.empty() ? "" : ";") + colourParameter(background, false, colourMode_);
        }
    }
    // SGR without parameters would reset the pen, so a colour must have changed by here; the early
    // return and frame's masking of bit 7 keep equal colours out.
    out += std::string(kControlSequenceIntroducer) + parameters + 'm';
    colours_ = attribute;
}

}  // namespace morrowg1::bench
