// The page as the browser's canvas holds it: the VGA's 720 x 400 text mode
// at the monitor's 4:3, drawn by the same raster code as the picture tool's
// `png --aspect`, four bytes a pixel as canvases take them. Only the cells
// that change are drawn again, and only their pixel rows reach the canvas.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/page/PageLayout.h"
#include "raster/IndexedImage.h"
#include "raster/PageRaster.h"
#include "raster/ShownPage.h"

namespace morrowg1::web {

inline constexpr int kCanvasWidth = 720;
inline constexpr int kCanvasHeight = 540;
inline constexpr int kCanvasBytesPerPixel = 4;

// Pixel rows [first, end) of the canvas.
struct CanvasRows {
    int first = 0;
    int end = 0;

    bool empty() const { return end <= first; }
    friend bool operator==(const CanvasRows&, const CanvasRows&) = default;
};

class CanvasPicture {
  public:
    CanvasPicture();

    const raster::ShownPage& shown() const { return shown_; }

    // Draws the page; gives the rows whose pixels changed.
    CanvasRows draw(const console::PageBytes& page, raster::BlinkPhase phase);

    // Red, green, blue and opaque alpha, row by row.
    std::span<const std::uint8_t> pixels() const { return rgba_; }

  private:
    void colourRow(int nativeRow, int canvasRow);

    // The 720 x 400 picture; only the cells that change are drawn again.
    raster::IndexedImage native_;
    std::vector<int> nativeRows_;
    std::vector<std::uint8_t> rgba_;
    raster::ShownPage shown_;
};

}  // namespace morrowg1::web
