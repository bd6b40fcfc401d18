/*
 * Each output row is taken from one source row, which is widened when it first comes up and then
 * appended as often as the height calls for, so no two colours are ever blended.
 */
#include "raster/PixelScaling.h"

#include <cstddef>

namespace morrowg1::raster {

namespace {

std::vector<console::ColourIndex> widenedRow(const IndexedImage& image, int y, int across) {
    std::vector<console::ColourIndex> row;
    row.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(across));
    for (int x = 0; x < image.width; ++x) {
        row.insert(row.end(), static_cast<std::size_t>(across), image.at(x, y));
    }
    return row;
}

}  // namespace

IndexedImage enlarged(const IndexedImage& image, int across, int height) {
    IndexedImage result{image.width * across, height, {}};
    result.pixels.reserve(static_cast<std::size_t>(result.width) *
                          static_cast<std::size_t>(result.height));
    std::vector<console::ColourIndex> row;
    // No source row is -1, so the first pass through the loop widens one.
    int widenedFrom = -1;
    for (int y = 0; y < height; ++y) {
        // Integer arithmetic keeps the pattern of repeats exact and the same
        // on every machine.
        const int source = static_cast<int>(static_cast<long long>(y) * image.height / height);
        // Source rows come in rising order, so remembering the latest is enough: 2 rows made into
        // 5 come from rows 0, 0, 0, 1, 1.
        if (source != widenedFrom) {
            row = widenedRow(image, source, across);
            widenedFrom = source;
        }
        result.pixels.insert(result.pixels.end(), row.begin(), row.end());
    }
    return result;
}

}  // namespace morrowg1::raster
