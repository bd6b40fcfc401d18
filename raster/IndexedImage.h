// A picture as the PC's display makes it: one palette colour (0-15) a pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "console/page/PageLayout.h"

namespace morrowg1::raster {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<console::ColourIndex> pixels;  // row by row

    console::ColourIndex at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }

    friend bool operator==(const IndexedImage&, const IndexedImage&) = default;
};

}  // namespace morrowg1::raster
