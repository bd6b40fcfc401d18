#include "raster/PixelDisplay.h"

namespace morrowg1::raster {

PixelDisplay::PixelDisplay(console::TextScreen& screen, console::Clock& clock)
    : screen_(screen), clock_(clock), pacing_(clock), blink_(clock.now()) {}

// Nothing is drawn while nothing shown can change: the wait then lasts
// until a key comes or a blink phase is due (or the window needs drawing).
std::optional<console::TimePoint> PixelDisplay::pollDeadline() {
    const console::TimePoint now = clock_.now();
    if (shown().differsFrom(screen_.page(), blink_.phaseAt(now))) {
        return pacing_.nextFrame();
    }
    if (++stillPolls_ <= console::kStillPollsOnTheGrid) {
        return pacing_.nextFrame();
    }
    if (shown().blinkShows()) {
        return blink_.nextChangeAfter(now);
    }
    return std::nullopt;
}

void PixelDisplay::pauseUntil(console::TimePoint until) {
    pacing_.sleepPresenting(until, [this] { present(); });
}

// A picture replaces whatever the drawing before it left, which showed on
// the PC until then: a wipe's last cells reach the pixels first.
void PixelDisplay::bytesAboutToChange(std::size_t byteCount) {
    if (byteCount > console::kRowBytes) {
        pacing_.catchUp([this] { present(); });
        present();
    }
}

void PixelDisplay::charactersPrinted(std::size_t count) {
    stillPolls_ = 0;
    pacing_.cellsPrinted(count, [this] { present(); });
}

}  // namespace morrowg1::raster
