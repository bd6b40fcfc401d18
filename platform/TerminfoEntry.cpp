#include "platform/TerminfoEntry.h"

#include <curses.h>
#include <term.h>

namespace morrowg1::platform {

namespace {

// tigetstr answers (char*)-1 for a name that is no string capability.
bool hasString(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<char*>(-1);
}

}  // namespace

std::optional<TerminfoEntry> readTerminfoEntry(const char* terminalType) {
    if (terminalType == nullptr || *terminalType == '\0') {
        return std::nullopt;
    }
    // With an error slot setupterm reports instead of exiting; the
    // descriptor is only asked for a window size, so it need not be ours.
    int error = 0;
    TERMINAL* const previous = cur_term;
    if (setupterm(terminalType, -1, &error) != OK) {
        return std::nullopt;
    }
    TerminfoEntry entry;
    const int colours = tigetnum("colors");
    if (colours >= 0) {
        entry.colours = colours;
    }
    entry.eraseCharacters = hasString("ech");
    entry.repeatCharacter = hasString("rep");
    entry.backColourErase = tigetflag("bce") > 0;
    del_curterm(cur_term);
    set_curterm(previous);
    return entry;
}

}  // namespace morrowg1::platform
