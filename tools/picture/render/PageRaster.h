// The page drawn as the VGA's text mode draws it: 8 x 16 glyphs in cells 8
// or 9 pixels wide, the PC's palette, and whole-pixel enlargement only.
#pragma once

#include "console/page/PageLayout.h"
#include "tools/picture/render/IndexedImage.h"

namespace morrowg1::picture {

enum class BlinkPhase { shown, hidden };

struct RasterOptions {
    int scale = 1;            // each pixel this many times in both directions
    int letterSpacing = 9;    // 8, or 9 as the VGA's text mode
    bool pcAspect = false;    // pixels as tall as on the PC's 4:3 screen
};

struct PixelFactors {
    int across = 1;
    int down = 1;
};

// On a 4:3 screen the 720 x 400 mode's pixels are 1.35 times as tall as
// wide, the 640 x 400 one's 1.2 times: 3 x 4 comes within 1.3% of the
// first, 5 x 6 is the second.
PixelFactors pixelFactors(const RasterOptions& options);

IndexedImage renderPage(const console::PageBytes& page, const RasterOptions& options,
                        BlinkPhase phase = BlinkPhase::shown);

// Whether any cell looks different when blinking glyphs are hidden.
bool pageShowsBlink(const console::PageBytes& page);

}  // namespace morrowg1::picture
