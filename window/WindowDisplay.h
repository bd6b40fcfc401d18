// The page shown in a window: the VGA's glyphs, palette and blink at the
// pacing's speed, drawn only when something shown changes: the page since
// the last frame, a blink phase, or the window itself.
#pragma once

#include <optional>

#include "console/display/Display.h"
#include "console/display/Pacing.h"
#include "console/page/TextScreen.h"
#include "window/SdlWindow.h"
#include "window/VgaBlink.h"
#include "window/WindowPicture.h"

namespace morrowg1::window {

class WindowDisplay final : public console::Display {
  public:
    // The screen is only kept, not used, until its first operation.
    WindowDisplay(SdlWindow& window, console::TextScreen& screen, console::Clock& clock);

    // A window that has been closed ends the program here, at once.
    void present() override;
    std::optional<console::TimePoint> pollDeadline() override;
    void pollEnded() override { pacing_.pollEnded(); }
    void pauseUntil(console::TimePoint until) override;
    // A window starts black, with its cursor at the top left.
    void learnStartCursor() override {}
    void showCursorAt(console::CursorPlacement) override {}
    // The window closes with the program; it keeps the last frame till then.
    void handBack() override {}

    // PageListener: which cells changed is found by comparing with what is
    // shown; that the page changed starts the count of still polls anew.
    void firstUse() override {}
    void bytesAboutToChange(std::size_t byteCount) override;
    void bytesChanged(std::size_t, std::size_t) override { stillPolls_ = 0; }
    void rowsScrolled(int, int) override { stillPolls_ = 0; }
    void charactersPrinted(std::size_t count) override;

  private:
    SdlWindow& window_;
    console::TextScreen& screen_;
    console::Clock& clock_;
    console::Pacing pacing_;
    VgaBlink blink_;
    WindowPicture picture_;
    // Polls in a row that found the page as shown, since it last changed.
    int stillPolls_ = 0;
};

}  // namespace morrowg1::window
