#include "raster/PageRaster.h"

namespace morrowg1::raster {

namespace {

constexpr int kNinthColumnFirstCode = 0xC0;
constexpr int kNinthColumnLastCode = 0xDF;
constexpr PixelFactors kNineDotAspect{3, 4};
constexpr PixelFactors kEightDotAspect{5, 6};

// The VGA repeats the eighth column only for the line-drawing codes, so
// their lines join across cells; every other glyph gets a blank column.
bool copiesEighthColumn(std::uint8_t code) {
    return code >= kNinthColumnFirstCode && code <= kNinthColumnLastCode;
}

bool cellPixel(const Cp437Glyphs& glyphs, std::uint8_t code, int row, int column) {
    const int glyphColumn = column < kGlyphWidth ? column : kGlyphWidth - 1;
    if (column >= kGlyphWidth && !copiesEighthColumn(code)) {
        return false;
    }
    return glyphPixel(glyphs[code], row, glyphColumn);
}

bool glyphHidden(console::Attribute attribute, BlinkPhase phase) {
    return phase == BlinkPhase::hidden && console::blinks(attribute);
}

struct CellDrawing {
    const Cp437Glyphs& glyphs;
    int spacing;
    BlinkPhase phase;
};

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

IndexedImage enlarged(const IndexedImage& image, PixelFactors factors) {
    if (factors.across == 1 && factors.down == 1) {
        return image;
    }
    IndexedImage result{image.width * factors.across, image.height * factors.down, {}};
    result.pixels.reserve(static_cast<std::size_t>(result.width) *
                          static_cast<std::size_t>(result.height));
    std::vector<console::ColourIndex> line;
    for (int y = 0; y < image.height; ++y) {
        line.clear();
        for (int x = 0; x < image.width; ++x) {
            line.insert(line.end(), static_cast<std::size_t>(factors.across), image.at(x, y));
        }
        for (int copy = 0; copy < factors.down; ++copy) {
            result.pixels.insert(result.pixels.end(), line.begin(), line.end());
        }
    }
    return result;
}

}  // namespace

PixelFactors pixelFactors(const RasterOptions& options) {
    PixelFactors factors{options.scale, options.scale};
    if (options.pcAspect) {
        const PixelFactors aspect =
            options.letterSpacing == kGlyphWidth ? kEightDotAspect : kNineDotAspect;
        factors.across *= aspect.across;
        factors.down *= aspect.down;
    }
    return factors;
}

IndexedImage renderPage(const console::PageBytes& page, const Cp437Glyphs& glyphs,
                        const RasterOptions& options, BlinkPhase phase) {
    const int spacing = options.letterSpacing;
    IndexedImage native{console::kPageColumns * spacing, console::kPageRows * kGlyphHeight, {}};
    native.pixels.resize(static_cast<std::size_t>(native.width) *
                         static_cast<std::size_t>(native.height));
    for (int row = 0; row < console::kPageRows; ++row) {
        for (int column = 0; column < console::kPageColumns; ++column) {
            const auto cell = console::cellAt(page, console::cellIndex(row + 1, column + 1));
            drawCell(native, row, column, cell, {glyphs, spacing, phase});
        }
    }
    return enlarged(native, pixelFactors(options));
}

bool pageShowsBlink(const console::PageBytes& page, const Cp437Glyphs& glyphs) {
    const RasterOptions native{};
    return renderPage(page, glyphs, native, BlinkPhase::shown) !=
           renderPage(page, glyphs, native, BlinkPhase::hidden);
}

}  // namespace morrowg1::raster
