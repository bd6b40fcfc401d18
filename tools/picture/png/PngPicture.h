// A picture of any size as a PNG file drawn as the PC draws it: the PC's own
// glyphs or the font the picture carries or names, the PC's palette or the
// picture's own, bright backgrounds where it has iCE colours, and its exact
// 24-bit colours. A picture whose blinking shows becomes an animated PNG
// that blinks at the rate the terminal shows it.
#pragma once

#include <string>
#include <vector>

#include "console/page/PageLayout.h"
#include "raster/PageRaster.h"
#include "raster/PngEncoding.h"
#include "tools/picture/Picture.h"

namespace morrowg1::picture {

struct PngPictureOptions {
    raster::RasterOptions raster;
    // false: the glyphs as shown, in a still picture, whatever blinks.
    bool animateBlink = true;
};

// Each blink phase lasts 16 frames of a 60 Hz display, as on the terminal.
inline constexpr std::uint16_t kBlinkPhaseFrames = 16;
inline constexpr std::uint16_t kFramesPerSecond = 60;

struct PictureDrawing {
    raster::PngResult png;
    std::vector<std::string> warnings;
};

PictureDrawing pngOfPicture(const Picture& picture, const PngPictureOptions& options);

raster::PngResult pngOfPage(const console::PageBytes& page, const PngPictureOptions& options);

}  // namespace morrowg1::picture
