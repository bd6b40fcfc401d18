#pragma once

namespace morrowg1::console {

// How the presenter names colours: the PC's exact RGB where the terminal takes
// 24-bit colour; the nearest entries of the xterm 256-colour cube and grey
// ramp where it takes 256, which the user's palette theme leaves alone; else
// the nearest of the 16 standard terminal colours.
enum class ColourMode { Standard16, Indexed256, TrueColour };

}  // namespace morrowg1::console
