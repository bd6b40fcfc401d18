#include "console/display/TerminalDisplay.h"

#include <algorithm>
#include <chrono>

#include "console/display/WindowSequences.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

namespace {

// A terminal answers its queries at once; one that does not answer in this
// time never will.
constexpr Duration kAnswerTimeout =
    std::chrono::duration_cast<Duration>(std::chrono::milliseconds(200));

}  // namespace

TerminalDisplay::TerminalDisplay(Terminal& terminal, Clock& clock,
                                 const TerminalCapabilities& capabilities, TextScreen& screen,
                                 Keyboard* keyboard)
    : terminal_(terminal),
      clock_(clock),
      screen_(screen),
      probe_(capabilities),
      presenter_(probe_.capabilities()),
      pacing_(clock),
      keyboard_(keyboard) {
    if (keyboard_ == nullptr) {
        replies_.emplace(terminal_, clock_);
    }
}

void TerminalDisplay::present() {
    learnStartCursor();
    takeWindowChanges();
    if (window_.pageFits() && presenter_.repaintsWholePage()) {
        probeBeforeFirstDrawing(kPageRows);
    }
    const bool wholePage = presenter_.repaintsWholePage();
    const std::optional<CursorPlacement> cursor = visibleCursor();
    const std::string bytes = presenter_.frame(screen_.page(), pacing_.blinkVisible(), cursor);
    cursorInLastFrame_ = cursor;
    if (!window_.pageFits()) {
        // The frame only keeps the presenter's idea of the page up to date;
        // the repaint when the window grows shows it whole. The notice waits
        // for the first frame, so nothing is drawn before the first picture.
        if (!bytes.empty() || drewSomething_) {
            if (const auto notice = window_.takeNotice()) {
                probeBeforeFirstDrawing(window_.lastRowShown());
                terminal_.write(*notice);
                drewSomething_ = true;
            }
        }
        return;
    }
    if (!bytes.empty()) {
        terminal_.write(window_.takeClearing(wholePage) + bytes);
        drewSomething_ = true;
    }
}

// The repaint request comes after a continue and after a resize, so the
// window is measured again then; at the start it is measured once.
void TerminalDisplay::takeWindowChanges() {
    if (!windowKnown_) {
        windowKnown_ = true;
        window_.start(terminal_.windowSize());
    }
    if (terminal_.takeRepaintRequest()) {
        presenter_.invalidate();
        window_.resized(terminal_.windowSize());
    }
}

// Nothing else changes what the terminal shows between polls: the program
// draws only in between, and a resize or a continue wakes the wait itself.
std::optional<TimePoint> TerminalDisplay::pollDeadline() {
    if (presenter_.hasWork() || !cursorInLastFrame_ || *cursorInLastFrame_ != visibleCursor()) {
        stillPolls_ = 0;
        return pacing_.nextFrame();
    }
    if (++stillPolls_ <= kStillPollsOnTheGrid) {
        return pacing_.nextFrame();
    }
    if (window_.pageFits() && Presenter::anyCellBlinks(screen_.page())) {
        return pacing_.nextBlinkChange();
    }
    return std::nullopt;
}

void TerminalDisplay::pauseUntil(TimePoint until) {
    pacing_.sleepPresenting(until, [this] { present(); });
}

// The start cursor is read from the terminal only when first needed, so a
// run that ends before drawing anything sends the terminal nothing.
void TerminalDisplay::learnStartCursor() {
    if (startCursorKnown_) {
        return;
    }
    startCursorKnown_ = true;
    ask(TerminalProbe::firstQueries(), TerminalProbe::kFirstCursorReports);
    if (const auto start = probe_.startCursor()) {
        screen_.adoptStartCursor(start->row, start->column);
    }
    presenter_.adopt(probe_.capabilities());
}

// The probe's glyphs go where this frame draws anyway, so nothing the
// shell left is touched, and only once there is a page to show; never
// over something drawn, where they would show for a moment.
void TerminalDisplay::probeBeforeFirstDrawing(int probeRow) {
    if (!probe_.wantsSecondQueries() || drewSomething_) {
        return;
    }
    ask(probe_.secondQueries(probeRow), TerminalProbe::kSecondCursorReports);
    presenter_.adopt(probe_.capabilities());
}

void TerminalDisplay::ask(const std::string& queries, int cursorReports) {
    Keyboard& replies = replies_ ? *replies_ : *keyboard_;
    replies.expectAnswers(cursorReports);
    terminal_.write(queries);
    const TimePoint deadline = clock_.now() + kAnswerTimeout;
    while (replies.awaitingAnswers() && clock_.now() < deadline && !replies.ended()) {
        replies.pump(deadline);
    }
    for (const TerminalAnswer& answer : replies.takeAnswers()) {
        probe_.hear(answer);
    }
    if (replies.awaitingAnswers()) {
        probe_.giveUp();
    }
    if (replies_) {
        // Typing on the terminal is not input when keys come from a file.
        replies_->discardWaiting();
    }
}

void TerminalDisplay::handBack() {
    if (!screen_.inUse() && !drewSomething_) {
        return;
    }
    takeWindowChanges();
    if (!window_.pageFits()) {
        // No clipped page is left behind either: the notice goes, and the
        // shell starts on a blank window.
        terminal_.write(std::string(sequence::kResetAttributes) +
                        std::string(sequence::kEraseDisplay) + Presenter::handBack({1, 1}));
        return;
    }
    const CursorPlacement cursor =
        reportCursor_.value_or(screen_.inUse() ? pageCursor() : *visibleCursor());
    const bool wholePage = presenter_.repaintsWholePage();
    terminal_.write(window_.takeClearing(wholePage) + presenter_.finalFrame(screen_.page()) +
                    Presenter::handBack(cursor));
}

// A picture replaces whatever the drawing before it left, which showed on
// the PC until then: a wipe's last cells reach the terminal first. The
// error report's single characters need no such care.
void TerminalDisplay::bytesAboutToChange(std::size_t byteCount) {
    if (byteCount > kRowBytes) {
        pacing_.catchUp([this] { present(); });
        present();
    }
}

void TerminalDisplay::bytesChanged(std::size_t firstByte, std::size_t byteCount) {
    presenter_.bytesChanged(firstByte, byteCount);
}

void TerminalDisplay::rowsScrolled(int topRow, int bottomRow) {
    presenter_.rowsScrolled(topRow, bottomRow);
}

void TerminalDisplay::charactersPrinted(std::size_t count) {
    pacing_.cellsPrinted(count, [this] { present(); });
}

// The cursor stays visible until the first operation that moves it.
std::optional<CursorPlacement> TerminalDisplay::visibleCursor() const {
    if (screen_.cursorHidden()) {
        return std::nullopt;
    }
    if (reportCursor_) {
        return reportCursor_;
    }
    const int row = screen_.inUse() ? screen_.cursorRow() : screen_.startRow();
    return CursorPlacement{row, std::min(screen_.cursorColumn(), kPageColumns)};
}

CursorPlacement TerminalDisplay::pageCursor() const {
    return CursorPlacement{screen_.cursorRow(), std::min(screen_.cursorColumn(), kPageColumns)};
}

}  // namespace morrowg1::console
