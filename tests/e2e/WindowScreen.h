// What a window shows, read from its screenshot cell by cell: each cell's
// pixels against the cell as the picture tool draws the page at the same
// whole scale and 4:3, centred in the window with black around it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "console/page/PageLayout.h"
#include "raster/IndexedImage.h"
#include "tests/support/PngReading.h"

namespace morrowg1::e2e {

// The cells (row and column from 1) that look like none of the pages, in
// either blink phase; a screenshot whose black surround is not black, or
// whose window has no whole scale, has every cell wrong.
struct CellPosition {
    int row = 0;
    int column = 0;
};

std::vector<CellPosition> cellsNotShowing(const console::RgbPicture& window,
                                          std::span<const console::PageBytes> pages);

// The pages drawn once for a window of one size, for many screenshots.
class ExpectedLooks {
  public:
    ExpectedLooks(std::span<const console::PageBytes> pages, int windowWidth, int windowHeight);

    bool fits(const console::RgbPicture& window) const {
        return window.width == width_ && window.height == height_;
    }
    const std::vector<raster::IndexedImage>& pictures() const { return pictures_; }

  private:
    int width_;
    int height_;
    std::vector<raster::IndexedImage> pictures_;
};

// The window must be of the size the looks were drawn for.
std::vector<CellPosition> cellsNotShowing(const console::RgbPicture& window,
                                          const ExpectedLooks& looks);

std::string describe(const std::vector<CellPosition>& cells);

}  // namespace morrowg1::e2e
