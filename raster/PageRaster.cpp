/*
 * Turns the page's characters and attributes into a picture of palette indices. Each cell is drawn
 * at native size by the same routine, whether for a whole page or for one changed cell, and
 * enlargement comes last as a separate step on the finished picture. The blink questions at the
 * end look at the same glyphs and colours, so a display can tell whether the two phases would
 * differ at all.
 */
#include "raster/PageRaster.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "raster/PixelScaling.h"

namespace morrowg1::raster {

namespace {

constexpr int kNinthColumnFirstCode = 0xC0;
constexpr int kNinthColumnLastCode = 0xDF;

// The VGA repeats the eighth column only for the line-drawing codes, so
// their lines join across cells; every other glyph gets a blank column.
bool copiesEighthColumn(std::uint8_t code) {
    return code >= kNinthColumnFirstCode && code <= kNinthColumnLastCode;
}

bool cellPixel(const Cp437Glyphs& glyphs, std::uint8_t code, int row, int column) {
    // The glyph has only columns 0 to 7, so column 8 is read as 7; without this the shift in
    // glyphPixel would be negative. For code 0xC4 column 8 repeats column 7, for 0x41 it is
    // background.
    const int glyphColumn = column < kGlyphWidth ? column : kGlyphWidth - 1;
    if (column >= kGlyphWidth && !copiesEighthColumn(code)) {
        return false;
    }
    return glyphPixel(glyphs[code], row, glyphColumn);
}

bool glyphHidden(console::Attribute attribute, BlinkPhase phase) {
    return phase == BlinkPhase::hidden && console::blinks(attribute);
}

// Holds the glyphs by reference, so it must not outlive them.
struct CellDrawing {
    const Cp437Glyphs& glyphs;
    int spacing;
    BlinkPhase phase;
};

// Row and column count from 0 here, unlike in drawPageCell. Every pixel of the cell is written, so
// nothing of its former content remains.
void drawCell(IndexedImage& image, int row, int column, console::ScreenCell cell,
              const CellDrawing& drawing) {
    const int spacing = drawing.spacing;
    const auto foreground = console::foregroundOf(cell.attribute);
    const auto background = console::backgroundOf(cell.attribute);
    const bool hidden = glyphHidden(cell.attribute, drawing.phase);
    for (int y = 0; y < kGlyphHeight; ++y) {
        const auto line = static_cast<std::size_t>((row * kGlyphHeight + y) * image.width);
        for (int x = 0; x < spacing; ++x) {
            const bool lit = !hidden && cellPixel(drawing.glyphs, cell.character, y, x);
            image.pixels[line + static_cast<std::size_t>(column * spacing + x)] =
                lit ? foreground : background;
        }
    }
}

}  // namespace

ImageSize nativeSize(int letterSpacing) {
    return {console::kPageColumns * letterSpacing, console::kPageRows * kGlyphHeight};
}

ImageSize rasterSize(const RasterOptions& options) {
    const ImageSize native = nativeSize(options.letterSpacing);
    const int width = native.width * options.scale;
    // The aspect height follows from the enlarged width and replaces the scaled height; at scale 2
    // a 720 x 400 page is 1440 wide, and 800 high without the aspect.
    return {width, options.pcAspect ? pcAspectHeight(width) : native.height * options.scale};
}

IndexedImage renderPage(const console::PageBytes& page, const Cp437Glyphs& glyphs,
                        const RasterOptions& options, BlinkPhase phase) {
    const int spacing = options.letterSpacing;
    const ImageSize size = nativeSize(spacing);
    IndexedImage native{size.width, size.height, {}};
    native.pixels.resize(static_cast<std::size_t>(native.width) *
                         static_cast<std::size_t>(native.height));
    for (int row = 0; row < console::kPageRows; ++row) {
        for (int column = 0; column < console::kPageColumns; ++column) {
            // The page's own cell numbering counts from 1, the loops from 0.
            const auto cell = console::cellAt(page, console::cellIndex(row + 1, column + 1));
            drawCell(native, row, column, cell, {glyphs, spacing, phase});
        }
    }
    // Even at scale 1 the aspect option needs the enlarging step, because it changes the height.
    if (options.scale == 1 && !options.pcAspect) {
        return native;
    }
    return enlarged(native, options.scale, rasterSize(options).height);
}

// The letter spacing must be the one the picture was made with, since it sets where each cell
// starts.
void drawPageCell(IndexedImage& native, int row, int column, console::ScreenCell cell,
                  const Cp437Glyphs& glyphs, int letterSpacing, BlinkPhase phase) {
    drawCell(native, row - 1, column - 1, cell, {glyphs, letterSpacing, phase});
}

// The ninth column only ever repeats the eighth, so the glyph's own eight
// decide.
bool cellShowsBlink(console::ScreenCell cell, const Cp437Glyphs& glyphs) {
    const GlyphRows& glyph = glyphs[cell.character];
    return console::blinks(cell.attribute) &&
           console::foregroundOf(cell.attribute) != console::backgroundOf(cell.attribute) &&
           std::any_of(glyph.begin(), glyph.end(), [](std::uint8_t line) { return line != 0; });
}

// Stops at the first cell that blinks visibly; a page without one is searched to its end.
bool pageShowsBlink(const console::PageBytes& page, const Cp437Glyphs& glyphs) {
    for (std::size_t index = 0; index < console::kCellCount; ++index) {
        if (cellShowsBlink(console::cellAt(page, index), glyphs)) {
            return true;
        }
    }
    return false;
}

}  // namespace morrowg1::raster
