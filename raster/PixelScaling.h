// Enlarging a picture without inventing colours: every pixel is repeated
// whole, so the result holds exactly the picture's own pixels.
#pragma once

#include "raster/IndexedImage.h"

namespace morrowg1::raster {

// The PC's monitor is 4:3 whatever the text mode's pixel count.
constexpr int pcAspectHeight(int width) {
    return width * 3 / 4;
}

// Each pixel `across` times in its row; the rows repeated to make `height`
// rows (at least the image's own), spread as evenly as whole rows allow:
// each row shows the same number of times or one more.
IndexedImage enlarged(const IndexedImage& image, int across, int height);

}  // namespace morrowg1::raster
