#include "platform/TerminfoEntry.h"

namespace morrowg1::platform {

// Built without a terminfo library: no terminal type is known, so only what
// every terminal takes is used.
std::optional<TerminfoEntry> readTerminfoEntry(const char*) {
    return std::nullopt;
}

}  // namespace morrowg1::platform
