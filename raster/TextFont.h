// Glyphs 8 pixels wide and of any height, a byte a row with bit 7 the
// leftmost pixel: the PC's built-in fonts and the fonts pictures carry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "raster/GlyphRows.h"

namespace morrowg1::raster {

inline constexpr int kTallestGlyph = 32;
inline constexpr int kDoubleSetCodeCount = 512;

struct TextFont {
    int height = kGlyphHeight;
    // 256, or 512 where a cell's attribute bit 3 picks the second 256.
    int glyphCount = kCodeCount;
    std::span<const std::uint8_t> rows;  // glyphCount * height bytes

    std::uint8_t row(int glyph, int line) const {
        return rows[static_cast<std::size_t>(glyph) * static_cast<std::size_t>(height) +
                    static_cast<std::size_t>(line)];
    }
};

// The code page 437 fonts built into the program: 8 x 16 (the VGA's),
// 8 x 14 (the EGA's) and 8 x 8 (the 43- and 50-row modes'). None for
// another height. The VGA's BIOS loads wider forms of a few glyphs (M T V
// W X Y Z m v w x and others) for its 9-dot text mode, whose ninth column
// keeps them apart; the 8-dot mode shows its 8 x 16 font without them.
std::optional<TextFont> builtInFont(int height, int letterSpacing = 9);

// Another DOS code page's font of this height, as DOS loaded it for either
// spacing, where the build has it (console-data's 850, 857, 865 and 866).
std::optional<TextFont> codePageFont(int codePage, int height);

}  // namespace morrowg1::raster
