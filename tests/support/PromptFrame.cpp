/*
 * Builds the expected prompt cells for a shimmer position and can copy them into page memory. The
 * position picks the bright glyph, and each glyph's colour follows from its distance to that one.
 */
#include "tests/support/PromptFrame.h"

#include <cstdint>

namespace morrowg1::console {

int brightGlyphAt(int shimmerPosition) {
    return shimmerPosition == 24 ? 25 : shimmerPosition;
}

ColourIndex promptGlyphColour(int glyph, int brightGlyph) {
    if (glyph == brightGlyph) {
        return kPromptBright;
    }
    // At the edge one neighbour does not exist: with glyph 1 bright, only glyph 2 is light.
    return glyph == brightGlyph - 1 || glyph == brightGlyph + 1 ? kPromptLight : kPromptDark;
}

PromptFrame promptFrame(int shimmerPosition) {
    const int brightGlyph = brightGlyphAt(shimmerPosition);
    PromptFrame frame{};
    for (int glyph = 1; glyph <= static_cast<int>(frame.size()); ++glyph) {
        const auto index = static_cast<std::size_t>(glyph - 1);
        frame[index] = ScreenCell{static_cast<std::uint8_t>(kPromptText[index]),
                                  promptGlyphColour(glyph, brightGlyph)};
    }
    return frame;
}

void putPromptFrame(PageBytes& page, int shimmerPosition) {
    const PromptFrame frame = promptFrame(shimmerPosition);
    for (int glyph = 1; glyph <= static_cast<int>(frame.size()); ++glyph) {
        // A cell is two bytes in the page, the character first and its attribute after it.
        const std::size_t offset = cellOffset(kPromptRow, glyph);
        page[offset] = frame[static_cast<std::size_t>(glyph - 1)].character;
        page[offset + 1] = frame[static_cast<std::size_t>(glyph - 1)].attribute;
    }
}

}  // namespace morrowg1::console
