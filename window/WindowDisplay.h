// The page shown in a window, drawn again also when the window itself
// needs it.
#pragma once

#include "console/page/TextScreen.h"
#include "raster/PixelDisplay.h"
#include "window/SdlWindow.h"
#include "window/WindowPicture.h"

namespace morrowg1::window {

class WindowDisplay final : public raster::PixelDisplay {
  public:
    // The screen is only kept, not used, until its first operation.
    WindowDisplay(SdlWindow& window, console::TextScreen& screen, console::Clock& clock);

    // A window that has been closed ends the program here, at once.
    void present() override;
    // The window closes with the program; it keeps the last frame till then.
    void handBack() override {}

  private:
    const raster::ShownPage& shown() const override { return picture_.shown(); }

    SdlWindow& window_;
    WindowPicture picture_;
};

}  // namespace morrowg1::window
