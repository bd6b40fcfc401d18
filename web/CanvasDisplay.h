// The page shown in the browser's canvas: the VGA's glyphs, palette and
// blink at the pacing's speed, drawn only when something shown changes: the
// page since the last frame, or a blink phase. Between frames the module is
// suspended and the browser idle, so a still page costs nothing.
#pragma once

#include <optional>

#include "console/display/Display.h"
#include "console/display/Pacing.h"
#include "console/page/TextScreen.h"
#include "web/CanvasPicture.h"
#include "window/VgaBlink.h"

namespace morrowg1::web {

class CanvasDisplay final : public console::Display {
  public:
    // The screen is only kept, not used, until its first operation.
    CanvasDisplay(console::TextScreen& screen, console::Clock& clock);

    void present() override;
    std::optional<console::TimePoint> pollDeadline() override;
    void pollEnded() override { pacing_.pollEnded(); }
    void pauseUntil(console::TimePoint until) override;
    // The canvas starts black and shows no cursor.
    void learnStartCursor() override {}
    void showCursorAt(console::CursorPlacement) override {}
    // The last frame stays on the page.
    void handBack() override { present(); }

    // PageListener: which cells changed is found by comparing with what is
    // shown; that the page changed starts the count of still polls anew.
    void firstUse() override {}
    void bytesAboutToChange(std::size_t byteCount) override;
    void bytesChanged(std::size_t, std::size_t) override { stillPolls_ = 0; }
    void rowsScrolled(int, int) override { stillPolls_ = 0; }
    void charactersPrinted(std::size_t count) override;

  private:
    console::TextScreen& screen_;
    console::Clock& clock_;
    console::Pacing pacing_;
    window::VgaBlink blink_;
    CanvasPicture picture_;
    // Polls in a row that found the page as shown, since it last changed.
    int stillPolls_ = 0;
};

}  // namespace morrowg1::web
