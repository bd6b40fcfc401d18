// The start-up queries, byte for byte, as a terminal receives them.
#pragma once

#include <string>

namespace morrowg1::console {

// Cursor position, synchronized output, then DA1 as the end marker.
inline const std::string kFirstQueries = "\x1b[6n\x1b[?2026$p\x1b[c";
// A 24-bit background asked back (DECRQSS), then XTGETTCAP RGB and Tc.
inline const std::string kColourQueries =
    "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m\x1bP+q524742\x1b\\\x1bP+q5463\x1b\\";

// REP after an ASCII and after a non-ASCII glyph on the given row, the
// cursor asked after each, DA1 last.
inline std::string repeatProbe(int row) {
    const std::string home = "\x1b[" + std::to_string(row) + "H";
    return home + "A\x1b[b\x1b[6n" + home + "\u2591\x1b[b\x1b[6n\x1b[c";
}

}  // namespace morrowg1::console
