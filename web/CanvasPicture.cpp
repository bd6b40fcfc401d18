/*
 * Keeps the page in two forms: a palette picture at the VGA's own height, and the taller RGBA
 * picture that the canvas takes. Each draw updates the changed cells in the first, then colours
 * again the canvas rows that repeat their pixel rows. The record of the page last drawn decides
 * which cells count as changed, so it is renewed only at the end.
 */
#include "web/CanvasPicture.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "console/page/Palette.h"
#include "raster/GlyphRows.h"
#include "raster/PixelScaling.h"
#include "raster/VgaFont.h"

namespace morrowg1::web {

namespace {

constexpr std::uint8_t kOpaque = 0xFF;
constexpr int kLetterSpacing = 9;
constexpr int kNativeHeight = console::kPageRows * raster::kGlyphHeight;
constexpr int kByteValues = 256;

// The native row each canvas row repeats, as raster's enlargement to the
// monitor's 4:3 spreads them: the row numbers drawn as two one-pixel-wide
// pictures, their low and high bytes, and enlarged.
std::vector<int> nativeRowOfEachCanvasRow() {
    // One colour index holds one byte, too little for row numbers past 255. Row 300 is split into
    // low 44 and high 1, and joined again below as 1 * 256 + 44.
    raster::IndexedImage low{1, kNativeHeight, {}};
    raster::IndexedImage high{1, kNativeHeight, {}};
    for (int row = 0; row < kNativeHeight; ++row) {
        low.pixels.push_back(static_cast<console::ColourIndex>(row % kByteValues));
        high.pixels.push_back(static_cast<console::ColourIndex>(row / kByteValues));
    }
    const raster::IndexedImage lowRows = raster::enlarged(low, 1, kCanvasHeight);
    const raster::IndexedImage highRows = raster::enlarged(high, 1, kCanvasHeight);
    std::vector<int> rows;
    for (int row = 0; row < kCanvasHeight; ++row) {
        rows.push_back(highRows.at(0, row) * kByteValues + lowRows.at(0, row));
    }
    return rows;
}

}  // namespace

CanvasPicture::CanvasPicture()
    : native_{kCanvasWidth, kNativeHeight,
              std::vector<console::ColourIndex>(std::size_t{kCanvasWidth} * kNativeHeight)},
      nativeRows_(nativeRowOfEachCanvasRow()),
      rgba_(std::size_t{kCanvasWidth} * kCanvasHeight * kCanvasBytesPerPixel) {}

CanvasRows CanvasPicture::draw(const console::PageBytes& page, raster::BlinkPhase phase) {
    std::array<bool, console::kPageRows> textRowChanged{};
    for (std::size_t index = 0; index < console::kCellCount; ++index) {
        if (shown_.cellChanged(index, page, phase)) {
            const int row = static_cast<int>(index) / console::kPageColumns;
            const int column = static_cast<int>(index) % console::kPageColumns;
            // The raster code counts rows and columns from 1: with 80 columns, cell 165 is row 2,
            // column 5 here and is drawn at 3, 6.
            raster::drawPageCell(native_, row + 1, column + 1, console::cellAt(page, index),
                                 raster::vgaGlyphs(), kLetterSpacing, phase);
            textRowChanged[static_cast<std::size_t>(row)] = true;
        }
    }
    // Starts inside out, so that the first changed row sets both ends. The range is a single span:
    // changes in the top and bottom text rows also take in the unchanged rows between them.
    CanvasRows changed{kCanvasHeight, 0};
    for (int row = 0; row < kCanvasHeight; ++row) {
        const int nativeRow = nativeRows_[static_cast<std::size_t>(row)];
        if (textRowChanged[static_cast<std::size_t>(nativeRow / raster::kGlyphHeight)]) {
            colourRow(nativeRow, row);
            changed.first = std::min(changed.first, row);
            changed.end = row + 1;
        }
    }
    // Must follow the cell loop, which compares against the page drawn before.
    shown_.drawn(page, phase);
    // With no change the range is still {540, 0}; callers get {0, 0} instead.
    return changed.empty() ? CanvasRows{} : changed;
}

void CanvasPicture::colourRow(int nativeRow, int canvasRow) {
    // A row takes 720 * 4 = 2880 bytes, so canvas row 2 starts at byte 5760.
    auto out = rgba_.begin() +
               static_cast<std::ptrdiff_t>(canvasRow) * kCanvasWidth * kCanvasBytesPerPixel;
    for (int x = 0; x < kCanvasWidth; ++x) {
        const console::Rgb rgb = console::paletteRgb(native_.at(x, nativeRow));
        *out++ = rgb.red;
        *out++ = rgb.green;
        *out++ = rgb.blue;
        *out++ = kOpaque;
    }
}

}  // namespace morrowg1::web
