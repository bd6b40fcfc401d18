#include "web/CanvasPicture.h"

#include <algorithm>
#include <cstddef>

#include "console/page/Palette.h"
#include "raster/VgaFont.h"

namespace morrowg1::web {

namespace {

constexpr std::uint8_t kOpaque = 0xFF;

constexpr raster::RasterOptions kCanvasRaster{.scale = 1, .letterSpacing = 9, .pcAspect = true};

bool rowDiffers(const raster::IndexedImage& before, const raster::IndexedImage& after, int row) {
    const auto start = static_cast<std::ptrdiff_t>(row) * kCanvasWidth;
    return !std::equal(before.pixels.begin() + start, before.pixels.begin() + start + kCanvasWidth,
                       after.pixels.begin() + start);
}

void colourRow(const raster::IndexedImage& image, int row, std::vector<std::uint8_t>& rgba) {
    auto out =
        rgba.begin() + static_cast<std::ptrdiff_t>(row) * kCanvasWidth * kCanvasBytesPerPixel;
    for (int x = 0; x < kCanvasWidth; ++x) {
        const console::Rgb rgb = console::paletteRgb(image.at(x, row));
        *out++ = rgb.red;
        *out++ = rgb.green;
        *out++ = rgb.blue;
        *out++ = kOpaque;
    }
}

}  // namespace

CanvasPicture::CanvasPicture()
    : rgba_(std::size_t{kCanvasWidth} * kCanvasHeight * kCanvasBytesPerPixel) {}

bool CanvasPicture::differsFrom(const console::PageBytes& page, raster::BlinkPhase phase) const {
    return !shown_ || *shown_ != page || (phase != shownPhase_ && blinkShows_);
}

CanvasRows CanvasPicture::draw(const console::PageBytes& page, raster::BlinkPhase phase) {
    raster::IndexedImage image =
        raster::renderPage(page, raster::vgaGlyphs(), kCanvasRaster, phase);
    const bool whole = image_.pixels.size() != image.pixels.size();
    CanvasRows changed{kCanvasHeight, 0};
    for (int row = 0; row < kCanvasHeight; ++row) {
        if (whole || rowDiffers(image_, image, row)) {
            colourRow(image, row, rgba_);
            changed.first = std::min(changed.first, row);
            changed.end = row + 1;
        }
    }
    image_ = std::move(image);
    shown_ = page;
    shownPhase_ = phase;
    blinkShows_ = raster::pageShowsBlink(page, raster::vgaGlyphs());
    return changed.empty() ? CanvasRows{} : changed;
}

}  // namespace morrowg1::web
