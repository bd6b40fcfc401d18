/*
 * Paints a page of text cells in two stages: a cell is first rasterised into a native picture of
 * colour indices, then its pixels are widened into the surface through a palette of ready-mapped
 * colours. A draw repaints only the cells that differ from the page recorded by the draw before,
 * unless none is recorded or the surface has changed size. The layout is computed only in a whole
 * draw, and partial draws rely on the one kept from then.
 */
#include "window/WindowPicture.h"

#include <SDL_pixels.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "console/page/Palette.h"
#include "raster/VgaFont.h"

namespace morrowg1::window {

namespace {

constexpr int kCellWidth = kNativeWidth / console::kPageColumns;
constexpr int kCellHeight = raster::kGlyphHeight;
constexpr int kBytesPerPixel = 4;

SurfacePalette paletteIn(const SDL_PixelFormat& format) {
    SurfacePalette colours{};
    for (int index = 0; index < kPaletteSize; ++index) {
        const console::Rgb rgb = console::paletteRgb(static_cast<console::ColourIndex>(index));
        colours[static_cast<std::size_t>(index)] =
            SDL_MapRGB(&format, rgb.red, rgb.green, rgb.blue);
    }
    return colours;
}

// The window's columns or rows [first, end) that show native pixels
// [nativeFirst, nativeEnd).
struct Span {
    int first = 0;
    int end = 0;
};

// Neighbouring spans share their boundary, so they leave no gap and never overlap. With 400 native
// rows over 1080, rows 0 to 3 start at 0, 3, 6 and 9 and row 4 at 11, so they are 3, 3, 3 and 2
// high.
Span outputSpan(int nativeFirst, int nativeEnd, int nativeSize, int origin, int outputSize) {
    return {origin + firstOutputLine(nativeFirst, nativeSize, outputSize),
            origin + firstOutputLine(nativeEnd, nativeSize, outputSize)};
}

std::uint8_t* pixelAt(SDL_Surface& surface, int x, int y) {
    // The pitch is in bytes and may exceed the width times four, so rows are stepped by it.
    return static_cast<std::uint8_t*>(surface.pixels) +
           static_cast<std::ptrdiff_t>(y) * surface.pitch +
           static_cast<std::ptrdiff_t>(x) * kBytesPerPixel;
}

}  // namespace

WindowPicture::WindowPicture()
    : native_{kNativeWidth, kNativeHeight,
              std::vector<console::ColourIndex>(std::size_t{kNativeWidth} * kNativeHeight)} {}

std::vector<SDL_Rect> WindowPicture::draw(SDL_Surface& surface, const console::PageBytes& page,
                                          raster::BlinkPhase phase) {
    std::vector<SDL_Rect> changed;
    // Mapped anew for each draw, since the surface passed in may have another pixel format.
    palette_ = paletteIn(*surface.format);
    SDL_LockSurface(&surface);
    if (!shown_.page() || surface.w != surfaceWidth_ || surface.h != surfaceHeight_) {
        drawWhole(surface, page, phase);
        changed.push_back(SDL_Rect{0, 0, surface.w, surface.h});
    } else {
        // One rectangle a row, from its first changed cell to its last.
        for (std::size_t rowStart = 0; rowStart < console::kCellCount;
             rowStart += console::kPageColumns) {
            std::optional<SDL_Rect> row;
            for (std::size_t index = rowStart; index < rowStart + console::kPageColumns; ++index) {
                if (shown_.cellChanged(index, page, phase)) {
                    const SDL_Rect cell =
                        drawCell(surface, index, console::cellAt(page, index), phase);
                    // Keeps the left edge and stretches to the newest cell's right edge, taking in
                    // unchanged cells between. Changed columns 3 and 10 at scale 1 give a width of
                    // 90 + 9 - 27 = 72.
                    row = row ? SDL_Rect{row->x, row->y, cell.x + cell.w - row->x, row->h} : cell;
                }
            }
            if (row) {
                changed.push_back(*row);
            }
        }
    }
    SDL_UnlockSurface(&surface);
    // Recorded only after the loop, which compares against the previous draw's page and phase.
    shown_.drawn(page, phase);
    return changed;
}

void WindowPicture::drawWhole(SDL_Surface& surface, const console::PageBytes& page,
                              raster::BlinkPhase phase) {
    surfaceWidth_ = surface.w;
    surfaceHeight_ = surface.h;
    layout_ = layoutIn(surface.w, surface.h);
    // Clears the borders too, which drawing cells never touches.
    SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
    for (std::size_t index = 0; index < console::kCellCount; ++index) {
        drawCell(surface, index, console::cellAt(page, index), phase);
    }
}

// One window row is drawn per native row; the window rows that repeat it
// are copies.
SDL_Rect WindowPicture::drawCell(SDL_Surface& surface, std::size_t index, console::ScreenCell cell,
                                 raster::BlinkPhase phase) {
    const SurfacePalette& palette = palette_;
    const int row = static_cast<int>(index) / console::kPageColumns;
    const int column = static_cast<int>(index) % console::kPageColumns;
    // The raster call is given rows and columns from 1, while the index counts from 0: index 81
    // becomes row 2, column 2.
    raster::drawPageCell(native_, row + 1, column + 1, cell, raster::vgaGlyphs(), kCellWidth,
                         phase);
    const PixelRect& picture = layout_.picture;
    const Span columns = outputSpan(column * kCellWidth, (column + 1) * kCellWidth, kNativeWidth,
                                    picture.x, picture.width);
    const auto rowBytes = static_cast<std::size_t>(columns.end - columns.first) * kBytesPerPixel;
    for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
        const Span rows = outputSpan(y, y + 1, kNativeHeight, picture.y, picture.height);
        // A picture under 400 rows high leaves some native rows without output. At height 300, row
        // 399 spans [300, 300), and drawing it would write below the picture.
        if (rows.end <= rows.first) {
            continue;
        }
        auto* first = reinterpret_cast<std::uint32_t*>(pixelAt(surface, columns.first, rows.first));
        for (int x = column * kCellWidth; x < (column + 1) * kCellWidth; ++x) {
            const Span across = outputSpan(x, x + 1, kNativeWidth, picture.x, picture.width);
            std::fill(first + (across.first - columns.first), first + (across.end - columns.first),
                      palette[native_.at(x, y)]);
        }
        // The first output row is complete by now, so its repeats need no palette lookups.
        for (int copy = rows.first + 1; copy < rows.end; ++copy) {
            std::memcpy(pixelAt(surface, columns.first, copy), first, rowBytes);
        }
    }
    // Taken over the whole cell, so it also covers rows of uneven height: at picture height 540,
    // the first three text rows are 22, 22 and 21 high.
    const Span rows = outputSpan(row * kCellHeight, (row + 1) * kCellHeight, kNativeHeight,
                                 picture.y, picture.height);
    return SDL_Rect{columns.first, rows.first, columns.end - columns.first, rows.end - rows.first};
}

}  // namespace morrowg1::window
