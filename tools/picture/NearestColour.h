// The PC colour nearest to any other, for colours the PC palette lacks.
#pragma once

#include "console/page/Palette.h"

namespace morrowg1::picture {

// The nearest of the first `choices` palette colours (8 or 16), by distance in
// RGB; of two as near, the lower index.
console::ColourIndex nearestPcColour(console::Rgb colour, int choices);

// The colours of the 256-colour terminal palette: the 16 ANSI colours as the
// PC shows them, the 6 x 6 x 6 cube and the 24 greys.
console::Rgb xtermColour(int index);

}  // namespace morrowg1::picture
