/*
 * Judges a window's screenshot by comparing it with pages drawn by the raster code at the same
 * size. ExpectedLooks draws each page in both blink phases, and placementIn works out where the
 * picture sits in the window. cellsNotShowing then checks the surround and tests each cell against
 * all the drawn pictures. Cells are judged separately, so a window showing part of one page and
 * part of another has no wrong cell as long as each cell matches one of them.
 */
#include "tests/e2e/WindowScreen.h"

#include <algorithm>
#include <array>

#include "console/page/Palette.h"
#include "raster/PageRaster.h"
#include "raster/VgaFont.h"

namespace morrowg1::e2e {

namespace {

constexpr int kNativeWidth = 720;
constexpr int kAspectHeight = 540;
constexpr int kNativeHeight = 400;
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

struct Placement {
    int scale = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Takes the largest whole scale that fits both ways and centres the picture. A 1600 x 1100 window
// gives min(2, 2) = 2, so a picture of 1440 x 1080 at left 80, top 10. A window narrower than 720
// or lower than 540 gives scale 0 and an empty picture.
Placement placementIn(const console::RgbPicture& window) {
    const int scale = std::min(window.width / kNativeWidth, window.height / kAspectHeight);
    const int width = kNativeWidth * scale;
    const int height = kAspectHeight * scale;
    return {scale, (window.width - width) / 2, (window.height - height) / 2, width, height};
}

bool surroundBlack(const console::RgbPicture& window, const Placement& place) {
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const bool inside = x >= place.left && x < place.left + place.width && y >= place.top &&
                                y < place.top + place.height;
            if (!inside && window.at(x, y) != console::Rgb{}) {
                return false;
            }
        }
    }
    return true;
}

// The tool's picture row y shows native row y * 400 / height: the rows of
// each cell row, [starts[row], starts[row + 1]).
std::array<int, console::kPageRows + 1> cellRowStarts(int height) {
    std::array<int, console::kPageRows + 1> starts{};
    // The last entry closes the last row. The others are filled in when the first picture row of
    // their cell row is met; the first stays 0.
    starts.back() = height;
    int row = 0;
    for (int y = 0; y < height; ++y) {
        // At height 540, y = 21 shows native row 15 and y = 22 shows native row 16, so the second
        // cell row starts at 22. Cell rows are therefore not all equally high: the first two take
        // 22 picture rows, the third 21.
        const int cellRow =
            static_cast<int>(static_cast<long long>(y) * kNativeHeight / height) / kCellHeight;
        while (row < cellRow) {
            starts[static_cast<std::size_t>(++row)] = y;
        }
    }
    return starts;
}

// The expected picture starts at its own corner, so only the window's coordinates are shifted by
// the placement. The vertical range comes from cellRowStarts, as cell heights vary; the width is
// always 9 times the scale.
bool cellMatches(const console::RgbPicture& window, const Placement& place,
                 const raster::IndexedImage& expected, int top, int bottom, int column) {
    const int left = column * kCellWidth * place.scale;
    const int right = left + kCellWidth * place.scale;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (window.at(place.left + x, place.top + y) !=
                console::paletteRgb(expected.at(x, y))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

ExpectedLooks::ExpectedLooks(std::span<const console::PageBytes> pages, int windowWidth,
                             int windowHeight)
    : width_(windowWidth), height_(windowHeight) {
    const int scale = std::min(windowWidth / kNativeWidth, windowHeight / kAspectHeight);
    // For a window too small for any whole scale the pictures are still drawn, at scale 1;
    // cellsNotShowing never compares them, because its own scale is then 0.
    const raster::RasterOptions options{
        .scale = std::max(scale, 1), .letterSpacing = kCellWidth, .pcAspect = true};
    for (const console::PageBytes& page : pages) {
        for (const auto phase : {raster::BlinkPhase::shown, raster::BlinkPhase::hidden}) {
            pictures_.push_back(raster::renderPage(page, raster::vgaGlyphs(), options, phase));
        }
    }
}

std::vector<CellPosition> cellsNotShowing(const console::RgbPicture& window,
                                          std::span<const console::PageBytes> pages) {
    return cellsNotShowing(window, ExpectedLooks(pages, window.width, window.height));
}

std::vector<CellPosition> cellsNotShowing(const console::RgbPicture& window,
                                          const ExpectedLooks& looks) {
    const Placement place = placementIn(window);
    std::vector<CellPosition> wrong;
    // Must hold before any pixel is compared: with another size the picture and the window would
    // not line up. When it is false, the test below stops early and every cell is reported.
    const bool placed = place.scale > 0 && looks.fits(window) && surroundBlack(window, place);
    const auto starts = cellRowStarts(place.height);
    for (std::size_t row = 0; row < console::kPageRows; ++row) {
        for (int column = 0; column < console::kPageColumns; ++column) {
            const bool shown =
                placed && std::any_of(looks.pictures().begin(), looks.pictures().end(),
                                      [&](const raster::IndexedImage& picture) {
                                          return cellMatches(window, place, picture, starts[row],
                                                             starts[row + 1], column);
                                      });
            if (!shown) {
                wrong.push_back({static_cast<int>(row) + 1, column + 1});
            }
        }
    }
    return wrong;
}

std::string describe(const std::vector<CellPosition>& cells) {
    std::string text = std::to_string(cells.size()) + " cells wrong:";
    // The count above covers all the cells, but only the first 20 positions are listed, to keep a
    // failure message readable.
    for (std::size_t index = 0; index < cells.size() && index < 20; ++index) {
        text += " (" + std::to_string(cells[index].row) + "," +
                std::to_string(cells[index].column) + ")";
    }
    return text;
}

}  // namespace morrowg1::e2e
