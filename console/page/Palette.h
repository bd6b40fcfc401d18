// The 16 colours of the PC colour text mode.
#pragma once

#include <cstdint>

#include "console/page/PageLayout.h"

namespace morrowg1::console {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The CGA colours, with colour 6 brown rather than dark yellow.
Rgb paletteRgb(ColourIndex colour);

// The terminal's standard colour (0-15, ANSI order) nearest to a PC colour.
// The PC counts its colour bits blue-green-red, ANSI red-green-blue.
std::uint8_t ansiColourOf(ColourIndex colour);

}  // namespace morrowg1::console
