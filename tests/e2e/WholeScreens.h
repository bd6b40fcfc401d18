// The screens the intro shows whole at the end of each stage, glyph for
// glyph, so that a wait can tell a screen drawn whole from one drawn halfway
// (a wipe under way, a story page half printed).
#pragma once

#include <string_view>

#include "console/page/PageLayout.h"
#include "tests/e2e/ScreenReading.h"

namespace morrowg1::e2e {

// Every cell of the picture.
ScreenGlyphs pictureScreen(const console::PageBytes& picture);
// The second picture with story page 1 printed over it.
ScreenGlyphs storyPageOneScreen(const console::PageBytes& secondPicture);
// The second picture, its text box wiped, story page 2 printed in it.
ScreenGlyphs storyPageTwoScreen(const console::PageBytes& secondPicture);
// A blank screen with the two credits and the prompt's letters.
ScreenGlyphs creditsScreen();

// Whether the top-left 80 x 25 cells show exactly these glyphs; the three
// blanks of code page 437 count as one.
bool showsWholeScreen(const VirtualTerminal& terminal, const ScreenGlyphs& expected);

}  // namespace morrowg1::e2e
