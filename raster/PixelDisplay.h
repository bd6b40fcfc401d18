// The page shown in pixels, in a window or a browser's canvas: the VGA's
// glyphs, palette and blink at the pacing's speed, drawn only when
// something shown changes. What draws the pixels and shows them is the
// display's own (present); the pace and the waits are the same for all.
#pragma once

#include <cstddef>
#include <optional>

#include "console/display/Display.h"
#include "console/display/Pacing.h"
#include "console/page/TextScreen.h"
#include "raster/ShownPage.h"
#include "raster/VgaBlink.h"

namespace morrowg1::raster {

class PixelDisplay : public console::Display {
  public:
    std::optional<console::TimePoint> pollDeadline() final;
    void pollEnded() final { pacing_.pollEnded(); }
    void pauseUntil(console::TimePoint until) final;
    // The pixels start black and show no cursor.
    void learnStartCursor() final {}
    void showCursorAt(console::CursorPlacement) final {}

    // PageListener: which cells changed is found by comparing with what is
    // shown; that the page changed starts the count of still polls anew.
    void firstUse() final {}
    void bytesAboutToChange(std::size_t byteCount) final;
    void bytesChanged(std::size_t, std::size_t) final { stillPolls_ = 0; }
    void rowsScrolled(int, int) final { stillPolls_ = 0; }
    void charactersPrinted(std::size_t count) final;

  protected:
    // The screen is only kept, not used, until its first operation.
    PixelDisplay(console::TextScreen& screen, console::Clock& clock);

    const console::PageBytes& page() const { return screen_.page(); }
    console::Clock& clock() const { return clock_; }
    BlinkPhase phaseNow() const { return blink_.phaseAt(clock_.now()); }

  private:
    // What the display's picture last drew.
    virtual const ShownPage& shown() const = 0;

    console::TextScreen& screen_;
    console::Clock& clock_;
    console::Pacing pacing_;
    VgaBlink blink_;
    // Polls in a row that found the page as shown, since it last changed.
    int stillPolls_ = 0;
};

}  // namespace morrowg1::raster
