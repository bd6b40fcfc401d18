#include "console/page/Palette.h"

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

constexpr std::array<std::uint8_t, 8> kAnsiOfPcBits = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

Rgb paletteRgb(ColourIndex colour) {
    return kCgaPalette[colour & 0x0F];
}

std::uint8_t ansiColourOf(ColourIndex colour) {
    const std::uint8_t bright = colour & 0x08;
    return static_cast<std::uint8_t>(bright | kAnsiOfPcBits[colour & 0x07]);
}

}  // namespace morrowg1::console
