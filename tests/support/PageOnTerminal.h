// Whether a terminal shows the page as a person should see it: every cell's
// glyph in its two colours, named as the colour mode names them, and none of
// what a shell may leave set (bold, underline, reverse).
#pragma once

#include <string>

#include "console/page/PageLayout.h"
#include "console/rendering/ColourMode.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::console {

// A sentence about the first cell that differs, or empty when none does.
// Blinking cells show a blank in their off phase.
std::string firstDifferenceFromPage(const VirtualTerminal& terminal, const PageBytes& page,
                                    ColourMode colourMode, bool blinkVisible = true);

// Whether the cell shows the two colours as the mode names them: palette
// slots for 16 and 256 colours, exact RGB for 24-bit colour.
bool showsColours(const TerminalCell& cell, ColourIndex foreground, ColourIndex background,
                  ColourMode colourMode);

}  // namespace morrowg1::console
