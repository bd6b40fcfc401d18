// The page shown in the browser's canvas. Between frames the module is
// suspended and the browser idle, so a still page costs nothing.
#pragma once

#include "console/page/TextScreen.h"
#include "raster/PixelDisplay.h"
#include "web/CanvasPicture.h"

namespace morrowg1::web {

class CanvasDisplay final : public raster::PixelDisplay {
  public:
    // The screen is only kept, not used, until its first operation.
    CanvasDisplay(console::TextScreen& screen, console::Clock& clock);

    void present() override;
    // The last frame stays on the page.
    void handBack() override { present(); }

  private:
    const raster::ShownPage& shown() const override { return picture_.shown(); }

    CanvasPicture picture_;
};

}  // namespace morrowg1::web
