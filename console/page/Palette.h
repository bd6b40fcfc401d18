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

// The entry of the xterm 256-colour palette nearest to a PC colour, from its
// 6 x 6 x 6 cube (16-231) and grey ramp (232-255): fixed colours that
// terminals do not let a theme change, unlike entries 0-15.
std::uint8_t xterm256ColourOf(ColourIndex colour);

// The RGB that xterm gives a 256-colour palette entry from 16 up.
Rgb xterm256Rgb(std::uint8_t entry);

}  // namespace morrowg1::console
