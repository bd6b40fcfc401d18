// The PC's text-mode glyphs: 8 pixels wide, 16 rows, one byte a row with
// bit 7 the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace morrowg1::raster {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kCodeCount = 256;

using GlyphRows = std::array<std::uint8_t, kGlyphHeight>;
using Cp437Glyphs = std::array<GlyphRows, kCodeCount>;

constexpr bool glyphPixel(const GlyphRows& glyph, int row, int column) {
    return ((glyph[static_cast<std::size_t>(row)] >> (kGlyphWidth - 1 - column)) & 1) != 0;
}

}  // namespace morrowg1::raster
