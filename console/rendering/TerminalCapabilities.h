// What the terminal can do beyond the sequences every terminal in use takes,
// as it says of itself.
#pragma once

#include "console/rendering/ColourMode.h"

namespace morrowg1::console {

struct TerminalCapabilities {
    ColourMode colourMode = ColourMode::Standard16;
    // ECH, CSI n X: blanks n cells from the cursor in the pen's background.
    bool eraseCharacters = false;
    // REP, CSI n b: prints the glyph just printed n more times.
    bool repeatCharacter = false;

    friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

}  // namespace morrowg1::console
