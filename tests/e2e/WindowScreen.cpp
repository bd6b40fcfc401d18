#include "tests/e2e/WindowScreen.h"

#include <algorithm>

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

Placement placementIn(const console::RgbPicture& window) {
    const int scale = std::min(window.width / kNativeWidth, window.height / kAspectHeight);
    const int width = kNativeWidth * scale;
    const int height = kAspectHeight * scale;
    return {scale, (window.width - width) / 2, (window.height - height) / 2, width, height};
}

bool surroundBlack(const console::RgbPicture& window, const Placement& place) {
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const bool inside = x >= place.left && x < place.left + place.width &&
                                y >= place.top && y < place.top + place.height;
            if (!inside && window.at(x, y) != console::Rgb{}) {
                return false;
            }
        }
    }
    return true;
}

// The tool's picture row y shows native row y * 400 / height.
int cellRowOf(int y, int height) {
    return static_cast<int>(static_cast<long long>(y) * kNativeHeight / height) / kCellHeight;
}

bool cellMatches(const console::RgbPicture& window, const Placement& place,
                 const raster::IndexedImage& expected, int row, int column) {
    const int left = column * kCellWidth * place.scale;
    const int right = left + kCellWidth * place.scale;
    for (int y = 0; y < place.height; ++y) {
        if (cellRowOf(y, place.height) != row) {
            continue;
        }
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

std::vector<CellPosition> cellsNotShowing(const console::RgbPicture& window,
                                          std::span<const console::PageBytes> pages) {
    const Placement place = placementIn(window);
    std::vector<CellPosition> wrong;
    const bool placed = place.scale > 0 && surroundBlack(window, place);
    std::vector<raster::IndexedImage> pictures;
    const raster::RasterOptions options{.scale = std::max(place.scale, 1), .letterSpacing = 9,
                                        .pcAspect = true};
    for (const console::PageBytes& page : pages) {
        for (const auto phase : {raster::BlinkPhase::shown, raster::BlinkPhase::hidden}) {
            pictures.push_back(raster::renderPage(page, raster::vgaGlyphs(), options, phase));
        }
    }
    for (int row = 0; row < console::kPageRows; ++row) {
        for (int column = 0; column < console::kPageColumns; ++column) {
            const bool shown =
                placed && std::any_of(pictures.begin(), pictures.end(), [&](const auto& picture) {
                    return cellMatches(window, place, picture, row, column);
                });
            if (!shown) {
                wrong.push_back({row + 1, column + 1});
            }
        }
    }
    return wrong;
}

std::string describe(const std::vector<CellPosition>& cells) {
    std::string text = std::to_string(cells.size()) + " cells wrong:";
    for (std::size_t index = 0; index < cells.size() && index < 20; ++index) {
        text += " (" + std::to_string(cells[index].row) + "," + std::to_string(cells[index].column) +
                ")";
    }
    return text;
}

}  // namespace morrowg1::e2e
