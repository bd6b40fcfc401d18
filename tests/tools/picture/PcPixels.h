// What the PC's VGA shows at each pixel of a page in colour text mode, from
// the rule its manuals give, to check drawn pictures against.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/page/PageLayout.h"
#include "console/page/Palette.h"
#include "raster/TextFont.h"
#include "raster/VgaFont.h"
#include "tests/support/PngReading.h"

namespace morrowg1::picture {

inline constexpr int kGlyphRows = 16;
inline constexpr console::Attribute kBlinkBit = 0x80;

// Glyph bit 7 is the leftmost pixel, and the ninth column repeats the eighth
// for codes 0xC0-0xDF only. The 8-dot mode shows the glyphs without the
// wider forms the BIOS loads for 9 dots.
inline bool vgaPixelLit(std::uint8_t code, int row, int column, int spacing = 9) {
    if (column == 8) {
        if (code < 0xC0 || code > 0xDF) {
            return false;
        }
        column = 7;
    }
    const std::uint8_t bits = spacing == 8 ? raster::builtInFont(16, 8)->row(code, row)
                                           : raster::vgaGlyph(code)[static_cast<std::size_t>(row)];
    return ((bits >> (7 - column)) & 1) != 0;
}

// The pixel at (x, y) of the page drawn at scale 1; `glyphsShown` false is
// the blink phase in which blinking glyphs are hidden.
inline console::Rgb expectedPixel(const console::PageBytes& page, int x, int y, int spacing,
                                  bool glyphsShown = true) {
    const int row = y / kGlyphRows + 1;
    const int column = x / spacing + 1;
    const std::uint8_t code = page[console::cellOffset(row, column)];
    const console::Attribute attribute = page[console::cellOffset(row, column) + 1];
    const bool shown = glyphsShown || (attribute & kBlinkBit) == 0;
    return shown && vgaPixelLit(code, y % kGlyphRows, x % spacing, spacing)
               ? console::paletteRgb(static_cast<console::ColourIndex>(attribute & 0x0F))
               : console::paletteRgb(static_cast<console::ColourIndex>((attribute >> 4) & 0x07));
}

// The first pixel of a picture drawn at `scale` that is not the page's, for
// a message that points at it; nothing when every one is.
inline std::optional<std::string> firstWrongPixel(const console::RgbPicture& picture,
                                                  const console::PageBytes& page, int spacing,
                                                  int scale = 1, bool glyphsShown = true) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) !=
                expectedPixel(page, x / scale, y / scale, spacing, glyphsShown)) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " of row " +
                       std::to_string(y / scale / kGlyphRows + 1) + ", column " +
                       std::to_string(x / scale / spacing + 1);
            }
        }
    }
    return std::nullopt;
}

}  // namespace morrowg1::picture
