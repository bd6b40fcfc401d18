// Where the intro is shown: on the terminal as always, in a window when
// asked for or when started from a desktop, or nowhere.
#pragma once

#include <cstdint>

namespace morrowg1::program {

enum class DisplayChoice : std::uint8_t {
    // The terminal the program runs on, its keys, redirected input.
    Terminal,
    Window,
    // No terminal and no window: the page lives only in memory.
    None,
};

struct DisplaySituation {
    bool windowAsked = false;
    bool windowSupported = false;
    // Standard input or output is a terminal, or the controlling one opens.
    bool terminalPresent = false;
    // DISPLAY or WAYLAND_DISPLAY names a graphical display.
    bool graphicalDisplay = false;
    // Standard input is a file or a pipe, so keys come from it.
    bool inputRedirected = false;
};

// A launcher on a desktop starts the program with no terminal and its input
// on nothing, not on a file or a pipe: that is the one time a window opens
// without being asked for.
DisplayChoice chooseDisplay(const DisplaySituation& situation);

}  // namespace morrowg1::program
