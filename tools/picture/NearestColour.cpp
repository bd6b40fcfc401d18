/*
 * Maps colours between the PC's palette and the wider ones of terminals. xtermColour turns a
 * number of the 256-colour palette into red, green and blue, and nearestPcColour finds the PC
 * colour closest to such a value by trying each allowed one.
 */
#include "tools/picture/NearestColour.h"

#include <array>
#include <limits>

namespace morrowg1::picture {

namespace {

using console::ColourIndex;
using console::Rgb;

constexpr int kAnsiColours = 16;
constexpr int kCubeStart = 16;
constexpr int kCubeSide = 6;
constexpr int kGreyStart = kCubeStart + kCubeSide * kCubeSide * kCubeSide;
constexpr std::array<std::uint8_t, kCubeSide> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kFirstGrey = 8;
constexpr int kGreyStep = 10;
// ANSI numbers its colour bits red, green, blue; the PC blue, green, red.
constexpr std::array<ColourIndex, 8> kPcOfAnsiBits = {0, 4, 2, 6, 1, 5, 3, 7};

// The square root is left out because only the order of distances matters. The largest sum, 3 x
// 255 x 255 = 195075, fits an int easily.
int squaredDistance(Rgb a, Rgb b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

}  // namespace

// Only the first `choices` PC colours are tried, so 8 leaves out the bright ones. It must not
// exceed the 16 of the palette.
ColourIndex nearestPcColour(Rgb colour, int choices) {
    ColourIndex nearest = 0;
    int nearestDistance = std::numeric_limits<int>::max();
    for (int index = 0; index < choices; ++index) {
        const int distance =
            squaredDistance(colour, console::paletteRgb(static_cast<ColourIndex>(index)));
        // On a tie the lower index stays, because only a strictly smaller distance replaces it.
        if (distance < nearestDistance) {
            nearest = static_cast<ColourIndex>(index);
            nearestDistance = distance;
        }
    }
    return nearest;
}

Rgb xtermColour(int index) {
    if (index < kAnsiColours) {
        // The brightness bit is the same in both orders; only the lower three bits are translated.
        // Index 9 keeps 8 and turns 1 into 4, giving PC colour 12.
        const auto bright = static_cast<ColourIndex>(index & 0x08);
        return console::paletteRgb(static_cast<ColourIndex>(bright | kPcOfAnsiBits[index & 0x07]));
    }
    if (index < kGreyStart) {
        // The cube counts in base 6 with blue running fastest. Index 208 is 192 in the cube:
        // digits 5, 2 and 0, so red 255, green 135, blue 0.
        const int cube = index - kCubeStart;
        return Rgb{kCubeLevels[cube / (kCubeSide * kCubeSide)],
                   kCubeLevels[(cube / kCubeSide) % kCubeSide], kCubeLevels[cube % kCubeSide]};
    }
    // The greys run from 8 at index 232 to 238 at index 255, the last one that `index` may be.
    const auto grey = static_cast<std::uint8_t>(kFirstGrey + (index - kGreyStart) * kGreyStep);
    return Rgb{grey, grey, grey};
}

}  // namespace morrowg1::picture
