/*
 * Builds output by composing alternative byte strings for the same effect and keeping a short one:
 * first the cursor move, then the pen change, then the cells. The stored pen and cursor describe
 * the terminal after everything appended so far, so the strings must reach it complete and in
 * order. A move settles the row first, then the column, where cells already shown may be written
 * again in place of a move.
 */
#include "console/rendering/TerminalEncoder.h"

#include "console/page/Cp437.h"
#include "console/rendering/CursorMotion.h"
#include "console/rendering/SequenceWriting.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

namespace {

// CUP to row 25 column 80 is 8 bytes: resending more never pays.
constexpr std::size_t kLongestResend = 8;
// A run that ends in column 80 leaves the cursor here: start column 78 plus 3 cells gives 81.
constexpr int kAfterLastColumn = kPageColumns + 1;

std::string countSequence(std::size_t count, char final) {
    std::string out;
    appendCountSequence(out, static_cast<unsigned>(count), final);
    return out;
}

std::string repeated(std::string_view glyph, std::size_t count) {
    std::string out;
    out.reserve(glyph.size() * count);
    for (std::size_t index = 0; index < count; ++index) {
        out += glyph;
    }
    return out;
}

}  // namespace

TerminalEncoder::TerminalEncoder(TerminalCapabilities capabilities) : capabilities_(capabilities) {}

void TerminalEncoder::forget() {
    pen_.reset();
    cursor_.reset();
}

// The pen stays known; with the cursor unset, the next moveTo can only send the absolute position.
void TerminalEncoder::forgetCursor() {
    cursor_.reset();
}

void TerminalEncoder::putCells(std::string& out, std::size_t index, std::size_t count,
                               const ShownCell& cell, const ShownPage& front) {
    // With 80 columns, index 85 is row 2, column 6. The run must end within this row, as only the
    // column advances.
    const Position start{static_cast<int>(index / kPageColumns) + 1,
                         static_cast<int>(index % kPageColumns) + 1};
    // Moving comes before the pen change because resend compares cells with the pen still active
    // on the terminal.
    moveTo(out, start, front);
    const Pen wanted = penOf(cell);
    appendPenChange(out, pen_, wanted, capabilities_.colourMode);
    pen_ = wanted;

    const std::string_view glyph = glyphBytes(cell.character, capabilities_);
    std::string best = repeated(glyph, count);
    // The glyph itself is the first cell, so ten A's become A plus CSI 9 b, 5 bytes instead of 10.
    if (capabilities_.repeats(glyph) && count > 1) {
        keepShorter(best, std::string(glyph) + countSequence(count - 1, sequence::kRepeatFinal));
    }
    // ECH leaves the cursor at the run's start; counting a move past the run
    // keeps it from winning where plain blanks and a short move would not.
    bool erased = false;
    if (capabilities_.eraseCharacters && erasable(cell)) {
        std::string erase = countSequence(count, sequence::kEraseCharactersFinal);
        // For one-byte blanks without repeat, nine cells cost 4 + 4 = 8 bytes and are erased;
        // eight also cost 8, not less, and stay plain.
        if (erase.size() + countSequence(count, sequence::kCursorForwardFinal).size() <
            best.size()) {
            best = std::move(erase);
            erased = true;
        }
    }
    out += best;
    cursor_ = erased ? start : Position{start.row, start.column + static_cast<int>(count)};
}

void TerminalEncoder::placeCursor(std::string& out, int row, int column, const ShownPage& front) {
    moveTo(out, Position{row, column}, front);
}

// Blank cells in the pen's background: ECH fills with the background of the
// pen (back colour erase) and never blinks.
bool TerminalEncoder::erasable(const ShownCell& cell) const {
    return (cell.character == kBlankCharacter || cell.character == 0) && !cell.terminalBlink;
}

void TerminalEncoder::moveTo(std::string& out, Position target, const ShownPage& front) {
    if (cursor_ == target) {
        return;
    }
    std::string best;
    appendCursorPosition(best, target.row, target.column);
    // Both candidates set the column absolutely before anything else, so it does not matter
    // whether the terminal holds the cursor on column 80 or past it.
    if (cursor_ && cursor_->column == kAfterLastColumn) {
        std::string viaReturn(1, sequence::kCarriageReturn);
        appendVerticalMove(viaReturn, cursor_->row, target.row);
        viaReturn += moveOnRow(target.row, 1, target.column, front);
        keepShorter(best, std::move(viaReturn));
        std::string viaColumn =
            countSequence(static_cast<std::size_t>(target.column), sequence::kColumnAbsoluteFinal);
        appendVerticalMove(viaColumn, cursor_->row, target.row);
        keepShorter(best, std::move(viaColumn));
    } else if (cursor_) {
        std::string relative;
        // The row changes first, so the cells resend writes again are those of the target row.
        appendVerticalMove(relative, cursor_->row, target.row);
        relative += moveOnRow(target.row, cursor_->column, target.column, front);
        keepShorter(best, std::move(relative));
    }
    out += best;
    cursor_ = target;
}

std::string TerminalEncoder::moveOnRow(int row, int fromColumn, int toColumn,
                                       const ShownPage& front) const {
    std::string best;
    appendHorizontalMove(best, fromColumn, toColumn);
    if (best.empty()) {
        return best;
    }
    if (auto again = resend(row, fromColumn, toColumn, front)) {
        keepShorter(best, std::move(*again));
    }
    // From column 40 to 3, a carriage return and two one-byte cells take 3 bytes, where CSI 3 G
    // takes 4.
    if (fromColumn != 1 && toColumn != 1) {
        if (auto again = resend(row, 1, toColumn, front)) {
            keepShorter(best, sequence::kCarriageReturn + std::move(*again));
        }
    }
    return best;
}

// The cells between, written again as they show; possible only where they
// are known and in the pen as it is.
std::optional<std::string> TerminalEncoder::resend(int row, int fromColumn, int toColumn,
                                                   const ShownPage& front) const {
    // Writing cells only moves the cursor right, so leftward moves have no such form.
    if (!pen_ || fromColumn >= toColumn) {
        return std::nullopt;
    }
    std::string cells;
    for (int column = fromColumn; column < toColumn; ++column) {
        const ShownCell& shown = front[cellIndex(row, column)];
        if (!shown.known || penOf(shown) != *pen_) {
            return std::nullopt;
        }
        cells += glyphBytes(shown.character, capabilities_);
        // Two three-byte UTF-8 glyphs fit; a third makes 9 bytes and gives up.
        if (cells.size() > kLongestResend) {
            return std::nullopt;
        }
    }
    return cells;
}

}  // namespace morrowg1::console
