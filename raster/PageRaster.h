// The page drawn as the VGA's text mode draws it: 8 x 16 glyphs in cells 8
// or 9 pixels wide, the PC's palette, and whole-pixel enlargement only.
#pragma once

#include "console/page/PageLayout.h"
#include "raster/GlyphRows.h"
#include "raster/IndexedImage.h"

namespace morrowg1::raster {

enum class BlinkPhase { shown, hidden };

inline constexpr int kMostScale = 8;

struct RasterOptions {
    int scale = 1;          // 1 to kMostScale: each pixel this many times across and down
    int letterSpacing = 9;  // 8, or 9 as the VGA's text mode
    // Rows repeated so that the picture is 4:3, as the PC's monitor showed
    // the 720 x 400 and 640 x 400 modes.
    bool pcAspect = false;
};

struct ImageSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

ImageSize nativeSize(int letterSpacing);
ImageSize rasterSize(const RasterOptions& options);

// The glyphs are the PC's own (vgaGlyphs()) unless a picture asks for others.
IndexedImage renderPage(const console::PageBytes& page, const Cp437Glyphs& glyphs,
                        const RasterOptions& options, BlinkPhase phase = BlinkPhase::shown);

// One cell (row and column from 1) of a picture at native size, drawn anew:
// a display that keeps the picture redraws only the cells that change.
void drawPageCell(IndexedImage& native, int row, int column, console::ScreenCell cell,
                  const Cp437Glyphs& glyphs, int letterSpacing, BlinkPhase phase);

// Whether the cell looks different when blinking glyphs are hidden: not
// when its glyph is blank or drawn in its background colour.
bool cellShowsBlink(console::ScreenCell cell, const Cp437Glyphs& glyphs);
// Whether any cell does; asked cell by cell, so that a display can ask it
// every frame.
bool pageShowsBlink(const console::PageBytes& page, const Cp437Glyphs& glyphs);

}  // namespace morrowg1::raster
