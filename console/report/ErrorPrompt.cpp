#include "console/report/ErrorPrompt.h"

#include <algorithm>
#include <chrono>

namespace morrowg1::console {

namespace {

// The pause before keys already waiting are discarded.
constexpr Duration kErrorPromptPause =
    std::chrono::duration_cast<Duration>(std::chrono::milliseconds(250));

constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

}  // namespace

ErrorPrompt::ErrorPrompt(TextScreen& screen, Display& display, KeyQueue* keyboard, Clock& clock)
    : screen_(screen), display_(display), keyboard_(keyboard), clock_(clock) {}

void ErrorPrompt::report(std::string_view line) {
    display_.learnStartCursor();
    ReportWriter writer(screen_, screen_.inUse() ? screen_.cursorRow() : screen_.startRow());
    writer.lineEnd();
    writer.text(line);
    writer.lineEnd();
    show(writer);
    if (keyboard_ == nullptr) {
        return;
    }
    writer.lineEnd();
    writer.text(kHitAnyKey);
    show(writer);
    display_.pauseUntil(clock_.now() + kErrorPromptPause);
    keyboard_->discardWaiting();
    waitForOneKey();
    writer.lineEnd();
    show(writer);
}

void ErrorPrompt::show(const ReportWriter& writer) {
    display_.showCursorAt(CursorPlacement{writer.row(), std::min(writer.column(), kPageColumns)});
    display_.present();
}

// Like a poll, but without a display nothing is due, so it may wait for the
// key as long as it takes.
void ErrorPrompt::waitForOneKey() {
    while (!keyboard_->hasKey() && !keyboard_->ended()) {
        keyboard_->waitForKeys(display_.pollDeadline());
        display_.pollEnded();
        display_.present();
    }
    if (keyboard_->hasKey()) {
        keyboard_->takeKey();
    }
}

}  // namespace morrowg1::console
