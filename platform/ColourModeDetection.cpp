/*
 * Matches COLORTERM exactly, case included, so "TrueColor" gets 16 colours. Null is tested first
 * because a string_view cannot be built from it.
 */
#include "platform/ColourModeDetection.h"

#include <string_view>

namespace morrowg1::console {

ColourMode colourModeFor(const char* colourTermValue) {
    if (colourTermValue == nullptr) {
        return ColourMode::Standard16;
    }
    const std::string_view value = colourTermValue;
    return value == "truecolor" || value == "24bit" ? ColourMode::TrueColour
                                                    : ColourMode::Standard16;
}

}  // namespace morrowg1::console
