#include "window/WindowDisplay.h"

#include "console/errors/ProgramExit.h"

namespace morrowg1::window {

WindowDisplay::WindowDisplay(SdlWindow& window, console::TextScreen& screen, console::Clock& clock)
    : window_(window), screen_(screen), clock_(clock), pacing_(clock), blink_(clock.now()) {}

void WindowDisplay::present() {
    window_.handleEvents(clock_.now(), clock_);
    if (window_.closed()) {
        throw console::ProgramExit{console::kNormalExitStatus};
    }
    if (window_.takeRedrawRequest()) {
        picture_.forget();
    }
    const raster::BlinkPhase phase = blink_.phaseAt(clock_.now());
    if (picture_.differsFrom(screen_.page(), phase)) {
        window_.show(picture_.draw(window_.canvas(), screen_.page(), phase));
    }
}

// Nothing is drawn while nothing shown can change: the wait then lasts
// until a key comes, a blink phase is due or the window needs drawing.
std::optional<console::TimePoint> WindowDisplay::pollDeadline() {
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

void WindowDisplay::pauseUntil(console::TimePoint until) {
    pacing_.sleepPresenting(until, [this] { present(); });
}

// A picture replaces whatever the drawing before it left, which showed on
// the PC until then: a wipe's last cells reach the window first.
void WindowDisplay::bytesAboutToChange(std::size_t byteCount) {
    if (byteCount > console::kRowBytes) {
        pacing_.catchUp([this] { present(); });
        present();
    }
}

void WindowDisplay::charactersPrinted(std::size_t count) {
    stillPolls_ = 0;
    pacing_.cellsPrinted(count, [this] { present(); });
}

}  // namespace morrowg1::window
