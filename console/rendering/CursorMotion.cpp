/*
 * Builds cursor moves by spelling out the candidate sequences and keeping the one with the fewest
 * bytes. The vertical and horizontal moves start from an absolute position and try relative steps
 * and repeated control characters against it. Both need the true starting cell, while
 * appendCursorPosition works from anywhere.
 */
#include "console/rendering/CursorMotion.h"

#include "console/rendering/SequenceWriting.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

namespace {

// Past this many, one sequence is never longer than repeated single bytes.
constexpr int kMostSingleByteMoves = 4;

std::string countSequence(int count, char final) {
    std::string out;
    appendCountSequence(out, static_cast<unsigned>(count), final);
    return out;
}

}  // namespace

// An empty `best` means no candidate yet. On a tie the earlier one stays, so the order of the
// calls decides between equals.
void keepShorter(std::string& best, std::string&& candidate) {
    if (best.empty() || candidate.size() < best.size()) {
        best = std::move(candidate);
    }
}

void appendCursorPosition(std::string& out, int row, int column) {
    out += sequence::kControlSequenceIntroducer;
    appendNumber(out, static_cast<unsigned>(row));
    // CUP takes a missing column as 1, so row 5, column 1 is just ESC[5H.
    if (column != 1) {
        out += ';';
        appendNumber(out, static_cast<unsigned>(column));
    }
    out += sequence::kCursorPositionFinal;
}

void appendVerticalMove(std::string& out, int fromRow, int toRow) {
    if (fromRow == toRow) {
        return;
    }
    std::string best = countSequence(toRow, sequence::kRowAbsoluteFinal);
    if (toRow > fromRow) {
        keepShorter(best, countSequence(toRow - fromRow, sequence::kCursorDownFinal));
        // From row 2 to 5, three line feeds beat the four bytes of ESC[5d and ESC[3B. Upward there
        // is no such single byte to try.
        if (toRow - fromRow <= kMostSingleByteMoves) {
            keepShorter(best, std::string(static_cast<std::size_t>(toRow - fromRow), '\n'));
        }
    } else {
        keepShorter(best, countSequence(fromRow - toRow, sequence::kCursorUpFinal));
    }
    out += best;
}

void appendHorizontalMove(std::string& out, int fromColumn, int toColumn) {
    if (fromColumn == toColumn) {
        return;
    }
    if (toColumn == 1) {
        out += sequence::kCarriageReturn;
        return;
    }
    std::string best = countSequence(toColumn, sequence::kColumnAbsoluteFinal);
    keepShorter(best, sequence::kCarriageReturn +
                          countSequence(toColumn - 1, sequence::kCursorForwardFinal));
    if (toColumn > fromColumn) {
        keepShorter(best, countSequence(toColumn - fromColumn, sequence::kCursorForwardFinal));
    } else {
        keepShorter(best, countSequence(fromColumn - toColumn, sequence::kCursorBackwardFinal));
        // From column 12 to 10, two backspaces beat ESC[10G (five bytes) and ESC[2D (four).
        if (fromColumn - toColumn <= kMostSingleByteMoves) {
            keepShorter(best, std::string(static_cast<std::size_t>(fromColumn - toColumn),
                                          sequence::kBackspace));
        }
    }
    out += best;
}

}  // namespace morrowg1::console
