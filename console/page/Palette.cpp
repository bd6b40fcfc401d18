/*
 * Converts PC colour numbers to RGB, to ANSI colour numbers and to entries of the xterm 256-colour
 * palette. The nearest xterm entries are worked out at compile time from the same formula that
 * xterm256Rgb uses at run time, so the two agree. Lookups mask the PC colour to its low bits,
 * which keeps the index inside the tables.
 */
#include "console/page/Palette.h"

#include <algorithm>
#include <array>

namespace morrowg1::console {

namespace {

constexpr std::array<Rgb, 16> kCgaPalette = {{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // bright white
}};

// Swaps the red and blue bits: PC blue, 1, becomes ANSI 4, while green, 2, stays.
constexpr std::array<std::uint8_t, 8> kAnsiOfPcBits = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kCubeFirstEntry = 16;
constexpr int kGreyFirstEntry = 232;
constexpr std::array<std::uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// Valid from entry 16 up; a lower one would give a negative cube index. Entry 130 is 114 into the
// cube: 114 / 36 = 3, 114 / 6 % 6 = 1 and 114 % 6 = 0, so its levels are 175, 95, 0.
constexpr Rgb entryRgb(int entry) {
    if (entry >= kGreyFirstEntry) {
        const auto level = static_cast<std::uint8_t>(8 + 10 * (entry - kGreyFirstEntry));
        return Rgb{level, level, level};
    }
    const int cube = entry - kCubeFirstEntry;
    return Rgb{kCubeLevels[static_cast<std::size_t>(cube / 36)],
               kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
               kCubeLevels[static_cast<std::size_t>(cube % 6)]};
}

constexpr int squaredDistance(Rgb first, Rgb second) {
    const int red = first.red - second.red;
    const int green = first.green - second.green;
    const int blue = first.blue - second.blue;
    return red * red + green * green + blue * blue;
}

// Tries all 240 fixed entries for each colour. Brown (170, 85, 0) lands on entry 130 with squared
// distance 25 + 100 + 0 = 125. The strict comparison keeps the lower entry on a tie.
constexpr std::array<std::uint8_t, 16> kNearest256 = [] {
    std::array<std::uint8_t, 16> nearest{};
    for (std::size_t colour = 0; colour < nearest.size(); ++colour) {
        int best = kCubeFirstEntry;
        for (int entry = kCubeFirstEntry; entry < 256; ++entry) {
            if (squaredDistance(entryRgb(entry), kCgaPalette[colour]) <
                squaredDistance(entryRgb(best), kCgaPalette[colour])) {
                best = entry;
            }
        }
        nearest[colour] = static_cast<std::uint8_t>(best);
    }
    return nearest;
}();

}  // namespace

Rgb paletteRgb(ColourIndex colour) {
    return kCgaPalette[colour & 0x0F];
}

std::uint8_t ansiColourOf(ColourIndex colour) {
    // The brightness bit sits in the same place in both orders, so light blue, 9, becomes 8 + 4 =
    // 12.
    const std::uint8_t bright = colour & 0x08;
    return static_cast<std::uint8_t>(bright | kAnsiOfPcBits[colour & 0x07]);
}

std::uint8_t xterm256ColourOf(ColourIndex colour) {
    return kNearest256[colour & 0x0F];
}

Rgb xterm256Rgb(std::uint8_t entry) {
    // Entries 0-15 come back as entry 16, black, since the formula does not cover them.
    return entryRgb(std::max<int>(entry, kCubeFirstEntry));
}

}  // namespace morrowg1::console
