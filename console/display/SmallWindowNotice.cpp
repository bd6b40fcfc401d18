/*
 * Builds the notice as one string of terminal sequences and text, which the caller writes. The
 * wording is picked by width first; then each line is centred on its own and cut to the window,
 * and lines below the last row are dropped.
 */
#include "console/display/SmallWindowNotice.h"

#include <algorithm>

#include "console/display/WindowSequences.h"
#include "console/page/PageLayout.h"
#include "console/rendering/CursorMotion.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

namespace {

// "80 x 25": columns first, as window sizes are usually given.
std::string sizeText(int columns, int rows) {
    return std::to_string(columns) + " x " + std::to_string(rows);
}

}  // namespace

std::vector<std::string> smallWindowNoticeLines(WindowSize window) {
    const std::string needed = sizeText(kPageColumns, kPageRows);
    const std::string now = sizeText(window.columns, window.rows);
    std::vector<std::string> lines{"The intro needs a window of " + needed + ".",
                                   "This one is " + now + "."};
    // With an 80 x 25 page the first line takes 36 characters, so a window 35 columns wide gets
    // the short wording.
    if (static_cast<int>(lines[0].size()) > window.columns) {
        lines = {"Needs " + needed, "Now " + now};
    }
    return lines;
}

std::string smallWindowNotice(WindowSize window) {
    const std::vector<std::string> lines = smallWindowNoticeLines(window);
    std::string out;
    out += sequence::kBeginSynchronizedUpdate;
    // Reset before the erase, as many terminals fill erased cells with the current background.
    out += sequence::kResetAttributes;
    out += sequence::kHideCursor;
    out += sequence::kAutowrapOff;
    out += sequence::kEraseDisplay;
    const int lineCount = static_cast<int>(lines.size());
    // Rows count from 1, so two lines in 24 rows start at row 12; in a single row only the first
    // is written.
    const int firstRow = std::max(1, (window.rows - lineCount) / 2 + 1);
    for (int index = 0; index < lineCount && firstRow + index <= window.rows; ++index) {
        const std::string& line = lines[static_cast<std::size_t>(index)];
        const int width = std::min(static_cast<int>(line.size()), window.columns);
        appendCursorPosition(out, firstRow + index, std::max(1, (window.columns - width) / 2 + 1));
        out.append(line, 0, static_cast<std::size_t>(width));
    }
    out += sequence::kEndSynchronizedUpdate;
    return out;
}

}  // namespace morrowg1::console
