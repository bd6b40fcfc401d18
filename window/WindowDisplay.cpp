/*
 * Each frame handles the window's events first, since they can end the program or call for a full
 * redraw.
 */
#include "window/WindowDisplay.h"

#include "console/errors/ProgramExit.h"

namespace morrowg1::window {

WindowDisplay::WindowDisplay(SdlWindow& window, console::TextScreen& screen, console::Clock& clock)
    : PixelDisplay(screen, clock), window_(window) {}

void WindowDisplay::present() {
    // A deadline of now handles what has arrived without waiting.
    window_.handleEvents(clock().now(), clock());
    if (window_.closed()) {
        throw console::ProgramExit{console::kNormalExitStatus};
    }
    if (window_.takeRedrawRequest()) {
        // The window's pixels are lost, so the page last drawn no longer counts as shown.
        picture_.forget();
    }
    const raster::BlinkPhase phase = phaseNow();
    if (picture_.shown().differsFrom(page(), phase)) {
        window_.show(picture_.draw(window_.canvas(), page(), phase));
    }
}

}  // namespace morrowg1::window
