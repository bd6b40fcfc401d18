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

void ErrorPrompt::report(std::string_view line, TextScreen& screen, Display& display) {
    display.learnStartCursor();
    ReportWriter writer(screen, screen.inUse() ? screen.cursorRow() : screen.startRow());
    writer.lineEnd();
    writer.text(line);
    writer.lineEnd();
    show(writer, display);
    if (!wait_) {
        return;
    }
    writer.lineEnd();
    writer.text(kHitAnyKey);
    show(writer, display);
    display.pauseUntil(wait_->clock.now() + kErrorPromptPause);
    wait_->keys.discardWaiting();
    waitForOneKey(*wait_, display);
    writer.lineEnd();
    show(writer, display);
}

void ErrorPrompt::show(const ReportWriter& writer, Display& display) {
    display.showCursorAt(CursorPlacement{writer.row(), std::min(writer.column(), kPageColumns)});
    display.present();
}

// Like a poll, but without a display nothing is due, so it may wait for the
// key as long as it takes.
void ErrorPrompt::waitForOneKey(const KeyWait& wait, Display& display) {
    while (!wait.keys.hasKey() && !wait.keys.ended()) {
        wait.keys.waitForKeys(display.pollDeadline());
        display.pollEnded();
        display.present();
    }
    if (wait.keys.hasKey()) {
        wait.keys.takeKey();
    }
}

}  // namespace morrowg1::console
