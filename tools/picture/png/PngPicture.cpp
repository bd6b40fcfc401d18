#include "tools/picture/png/PngPicture.h"

#include <array>

#include "raster/VgaFont.h"

namespace morrowg1::picture {

raster::PngResult pngOfPage(const console::PageBytes& page, const PngPictureOptions& options) {
    const auto& glyphs = raster::vgaGlyphs();
    auto shown = raster::renderPage(page, glyphs, options.raster, raster::BlinkPhase::shown);
    if (!options.animateBlink || !raster::pageShowsBlink(page, glyphs)) {
        return raster::encodePng(shown);
    }
    const std::array<raster::AnimationFrame, 2> frames = {{
        {std::move(shown), kBlinkPhaseFrames, kFramesPerSecond},
        {raster::renderPage(page, glyphs, options.raster, raster::BlinkPhase::hidden),
         kBlinkPhaseFrames, kFramesPerSecond},
    }};
    return raster::encodeAnimatedPng(frames);
}

}  // namespace morrowg1::picture
