// The page as a PNG file drawn with the PC's own glyphs and palette. A page
// whose blinking shows becomes an animated PNG that blinks at the rate the
// terminal shows it.
#pragma once

#include "console/page/PageLayout.h"
#include "raster/PageRaster.h"
#include "raster/PngEncoding.h"

namespace morrowg1::picture {

struct PngPictureOptions {
    raster::RasterOptions raster;
    // false: the glyphs as shown, in a still picture, whatever blinks.
    bool animateBlink = true;
};

// Each blink phase lasts 16 frames of a 60 Hz display, as on the terminal.
inline constexpr std::uint16_t kBlinkPhaseFrames = 16;
inline constexpr std::uint16_t kFramesPerSecond = 60;

raster::PngResult pngOfPage(const console::PageBytes& page, const PngPictureOptions& options);

}  // namespace morrowg1::picture
