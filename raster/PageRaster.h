// The page drawn as the VGA's text mode draws it: 8 x 16 glyphs in cells 8
// or 9 pixels wide, the PC's palette, and whole-pixel enlargement only.
#pragma once

#include "console/page/PageLayout.h"
#include "raster/GlyphRows.h"
#include "raster/IndexedImage.h"

namespace morrowg1::raster {

enum class BlinkPhase { shown, hidden };

struct RasterOptions {
    int scale = 1;          // each pixel this many times in both directions
    int letterSpacing = 9;  // 8, or 9 as the VGA's text mode
    bool pcAspect = false;  // pixels as tall as on the PC's 4:3 screen
};

struct PixelFactors {
    int across = 1;
    int down = 1;
};

// On a 4:3 screen the 720 x 400 mode's pixels are 1.35 times as tall as
// wide, the 640 x 400 one's 1.2 times: 3 x 4 comes within 1.3% of the
// first, 5 x 6 is the second.
PixelFactors pixelFactors(const RasterOptions& options);

// The glyphs are the PC's own (vgaGlyphs()) unless a picture asks for others.
IndexedImage renderPage(const console::PageBytes& page, const Cp437Glyphs& glyphs,
                        const RasterOptions& options, BlinkPhase phase = BlinkPhase::shown);

// Whether any cell looks different when blinking glyphs are hidden.
bool pageShowsBlink(const console::PageBytes& page, const Cp437Glyphs& glyphs);

}  // namespace morrowg1::raster
