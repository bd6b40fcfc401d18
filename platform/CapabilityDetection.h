// Which colours and run sequences the terminal takes, from what it says of
// itself: COLORTERM, TERM and the terminfo entry for TERM. Only the starting
// point: the display asks the terminal itself at start (TerminalProbe),
// since many terminals take another's TERM.
#pragma once

#include <optional>

#include "console/rendering/TerminalCapabilities.h"
#include "platform/TerminfoEntry.h"

namespace morrowg1::platform {

struct TerminalDescription {
    // COLORTERM and TERM; null when not set.
    const char* colourTerm = nullptr;
    const char* terminalType = nullptr;
    std::optional<TerminfoEntry> terminfo;
};

// 24-bit colour where COLORTERM is "truecolor" or "24bit"; 256 colours where
// terminfo counts 256 or more, or without an entry where TERM's name says
// 256color; the 16 standard colours otherwise. ECH only with back colour
// erase, since without it the erased cells lose their background.
console::TerminalCapabilities capabilitiesOf(const TerminalDescription& description);

}  // namespace morrowg1::platform
