/*
 * Picks the richest colour mode the description supports, trying COLORTERM first, then terminfo or
 * the terminal's name. The erase and repeat flags come from terminfo alone and keep their defaults
 * without an entry.
 */
#include "platform/CapabilityDetection.h"

#include <string_view>

namespace morrowg1::platform {

namespace {

constexpr int kIndexedColours = 256;

bool announcesTrueColour(const char* colourTerm) {
    if (colourTerm == nullptr) {
        return false;
    }
    const std::string_view value = colourTerm;
    return value == "truecolor" || value == "24bit";
}

bool takes256Colours(const TerminalDescription& description) {
    // A colour count in terminfo settles the matter even against the name: "xterm-256color" with a
    // count of 8 gives false. The name is searched only when the entry or its count is absent.
    if (description.terminfo && description.terminfo->colours) {
        return *description.terminfo->colours >= kIndexedColours;
    }
    return description.terminalType != nullptr &&
           std::string_view(description.terminalType).find("256color") != std::string_view::npos;
}

}  // namespace

console::TerminalCapabilities capabilitiesOf(const TerminalDescription& description) {
    console::TerminalCapabilities capabilities;
    if (announcesTrueColour(description.colourTerm)) {
        capabilities.colourMode = console::ColourMode::TrueColour;
    } else if (takes256Colours(description)) {
        capabilities.colourMode = console::ColourMode::Indexed256;
    }
    if (description.terminfo) {
        capabilities.eraseCharacters =
            description.terminfo->eraseCharacters && description.terminfo->backColourErase;
        capabilities.repeatCharacter = description.terminfo->repeatCharacter;
    }
    return capabilities;
}

}  // namespace morrowg1::platform
