// What the terminal can do beyond the sequences every terminal in use takes,
// as it says of itself and as it shows when asked.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/page/Cp437.h"
#include "console/rendering/ColourMode.h"

namespace morrowg1::console {

struct TerminalCapabilities {
    ColourMode colourMode = ColourMode::Standard16;
    // ECH, CSI n X: blanks n cells from the cursor in the pen's background.
    bool eraseCharacters = false;
    // REP, CSI n b: prints the glyph just printed n more times; some
    // terminals repeat only an ASCII glyph, some none.
    bool repeatCharacter = false;
    bool repeatBeyondAscii = false;
    // DEC private mode 2026: a frame shown whole, not half drawn.
    bool synchronizedOutput = false;
    // Glyphs as code page 437 bytes, for the terminals of the PC's own
    // world (ANSI-BBS); UTF-8 everywhere else.
    bool codePage437 = false;

    bool repeats(std::string_view glyph) const {
        return repeatCharacter && (glyph.size() == 1 || repeatBeyondAscii);
    }

    friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

// The bytes that show a code's glyph on this terminal.
inline std::string_view glyphBytes(std::uint8_t code, const TerminalCapabilities& capabilities) {
    return capabilities.codePage437 ? cp437AsByte(code) : cp437ToUtf8(code);
}

}  // namespace morrowg1::console
