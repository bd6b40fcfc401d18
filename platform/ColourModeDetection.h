// Which colours the terminal takes, as it announces them in COLORTERM.
#pragma once

#include "console/rendering/ColourMode.h"

namespace morrowg1::console {

// Terminals with 24-bit colour set COLORTERM to "truecolor" or "24bit"; every
// other value, and none, gets the 16 standard colours that all terminals have.
ColourMode colourModeFor(const char* colourTermValue);

}  // namespace morrowg1::console
