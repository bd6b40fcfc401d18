/*
 * Turns each reported window size into work owed once: a notice when the page does not fit, or
 * erase sequences when the window reaches beyond it. Start and resize set what is owed, and the
 * take functions hand it out and clear the debt. An unknown size owes neither.
 */
#include "console/display/WindowFit.h"

#include <algorithm>
#include <string>

#include "console/display/SmallWindowNotice.h"
#include "console/display/WindowSequences.h"
#include "console/page/PageLayout.h"
#include "console/rendering/CursorMotion.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

namespace {

bool largerThanPage(WindowSize window) {
    return window.columns > kPageColumns || window.rows > kPageRows;
}

}  // namespace

void WindowFit::start(std::optional<WindowSize> window) {
    window_ = window;
    noticeDue_ = !pageFits();
    clearingDue_ = pageFits() && window && largerThanPage(*window);
    clearingWaitsForWholePage_ = true;
}

void WindowFit::resized(std::optional<WindowSize> window) {
    window_ = window;
    noticeDue_ = !pageFits();
    clearingDue_ = pageFits() && window && largerThanPage(*window);
    clearingWaitsForWholePage_ = false;
}

bool WindowFit::pageFits() const {
    return !window_ || (window_->columns >= kPageColumns && window_->rows >= kPageRows);
}

int WindowFit::lastRowShown() const {
    return window_ ? std::min(window_->rows, kPageRows) : kPageRows;
}

std::optional<std::string> WindowFit::takeNotice() {
    if (!noticeDue_ || pageFits()) {
        return std::nullopt;
    }
    noticeDue_ = false;
    // A notice is due only when the page does not fit, which takes a known size, so window_ holds
    // one here.
    return smallWindowNotice(*window_);
}

std::string WindowFit::takeClearing(bool frameDrawsWholePage) {
    // A frame that draws only part of the page leaves the debt standing, so a later whole frame
    // still gets the bytes.
    if (!clearingDue_ || !pageFits() || (clearingWaitsForWholePage_ && !frameDrawsWholePage)) {
        return {};
    }
    clearingDue_ = false;
    std::string out(sequence::kResetAttributes);
    // With 80 x 25 as the page, a 100 x 30 window has rows 1 to 25 erased from column 81, then
    // everything from row 26 down.
    if (window_->columns > kPageColumns) {
        for (int row = 1; row <= kPageRows; ++row) {
            appendCursorPosition(out, row, kPageColumns + 1);
            out += sequence::kEraseRight;
        }
    }
    if (window_->rows > kPageRows) {
        appendCursorPosition(out, kPageRows + 1, 1);
        out += sequence::kEraseBelow;
    }
    return out;
}

}  // namespace morrowg1::console
