// The erase sequences that put the window around the page right (xterm
// ctlseqs). They blank in the pen's background, so they follow an SGR 0:
// what lies outside the page takes the terminal's own colours.
#pragma once

#include <string_view>

namespace morrowg1::console::sequence {

// ED 2: blanks the whole window, for the notice in a window too small.
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";
// ED 0: blanks from the cursor to the end of the window, for the rows
// below the page.
inline constexpr std::string_view kEraseBelow = "\x1b[J";
// EL 0: blanks from the cursor to the end of its row, for the columns right
// of the page.
inline constexpr std::string_view kEraseRight = "\x1b[K";

}  // namespace morrowg1::console::sequence
