#pragma once

namespace morrowg1::console {

// How the presenter names colours: the PC's exact RGB where the terminal takes
// 24-bit colour, else the nearest of the 16 standard terminal colours.
enum class ColourMode { Standard16, TrueColour };

}  // namespace morrowg1::console
