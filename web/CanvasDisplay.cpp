#include "web/CanvasDisplay.h"

#include "web/BrowserImports.h"

namespace morrowg1::web {

CanvasDisplay::CanvasDisplay(console::TextScreen& screen, console::Clock& clock)
    : screen_(screen), clock_(clock), pacing_(clock), blink_(clock.now()) {}

void CanvasDisplay::present() {
    const raster::BlinkPhase phase = blink_.phaseAt(clock_.now());
    if (!picture_.differsFrom(screen_.page(), phase)) {
        return;
    }
    const CanvasRows rows = picture_.draw(screen_.page(), phase);
    morrowg1_showRows(picture_.pixels().data(), rows.first, rows.end - rows.first,
                      picture_.shownPage()->data(),
                      phase == raster::BlinkPhase::shown || !picture_.blinkShows());
}

// Nothing is drawn while nothing shown can change: the wait then lasts
// until a key comes or a blink phase is due.
std::optional<console::TimePoint> CanvasDisplay::pollDeadline() {
    const console::TimePoint now = clock_.now();
    if (picture_.differsFrom(screen_.page(), blink_.phaseAt(now))) {
        return pacing_.nextFrame();
    }
    if (++stillPolls_ <= console::kStillPollsOnTheGrid) {
        return pacing_.nextFrame();
    }
    if (picture_.blinkShows()) {
        return blink_.nextChangeAfter(now);
    }
    return std::nullopt;
}

void CanvasDisplay::pauseUntil(console::TimePoint until) {
    pacing_.sleepPresenting(until, [this] { present(); });
}

// A picture replaces whatever the drawing before it left, which showed on
// the PC until then: a wipe's last cells reach the canvas first.
void CanvasDisplay::bytesAboutToChange(std::size_t byteCount) {
    if (byteCount > console::kRowBytes) {
        pacing_.catchUp([this] { present(); });
        present();
    }
}

void CanvasDisplay::charactersPrinted(std::size_t count) {
    stillPolls_ = 0;
    pacing_.cellsPrinted(count, [this] { present(); });
}

}  // namespace morrowg1::web
