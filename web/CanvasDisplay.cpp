/*
 * Redraws and hands over only the rows that changed; a page that looks the same in this blink
 * phase ends the call early.
 */
#include "web/CanvasDisplay.h"

#include "web/BrowserImports.h"

namespace morrowg1::web {

CanvasDisplay::CanvasDisplay(console::TextScreen& screen, console::Clock& clock)
    : PixelDisplay(screen, clock) {}

void CanvasDisplay::present() {
    const raster::BlinkPhase phase = phaseNow();
    if (!picture_.shown().differsFrom(page(), phase)) {
        return;
    }
    const CanvasRows rows = picture_.draw(page(), phase);
    // Read after draw(), which has just recorded this page as shown.
    morrowg1_showRows(picture_.pixels().data(), rows.first, rows.end - rows.first,
                      picture_.shown().page()->data(),
                      phase == raster::BlinkPhase::shown || !picture_.shown().blinkShows());
}

}  // namespace morrowg1::web
