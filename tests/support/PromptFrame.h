// The prompt frames as a person sees them on row 23: the prompt's letters,
// one glyph bright white, its neighbours light grey, the rest dark grey.
// Shimmer positions 1-23 make their own glyph bright; position 24 makes
// glyph 25 bright with glyph 24 alone light grey.
#pragma once

#include <array>

#include "console/page/PageLayout.h"
#include "tests/support/IntroTexts.h"

namespace morrowg1::console {

inline constexpr ColourIndex kPromptDark = 8;
inline constexpr ColourIndex kPromptLight = 7;
inline constexpr ColourIndex kPromptBright = 15;

using PromptFrame = std::array<ScreenCell, kPromptText.size()>;

// The bright glyph (1-25) of the frame drawn at a shimmer position (1-24).
int brightGlyphAt(int shimmerPosition);
// The colour of a glyph (1-25) when brightGlyph is the bright one.
ColourIndex promptGlyphColour(int glyph, int brightGlyph);

PromptFrame promptFrame(int shimmerPosition);
void putPromptFrame(PageBytes& page, int shimmerPosition);

}  // namespace morrowg1::console
