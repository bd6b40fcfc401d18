// What the system's terminfo database says of a terminal type.
#pragma once

#include <optional>

namespace morrowg1::platform {

struct TerminfoEntry {
    // colors; absent when the entry gives none.
    std::optional<int> colours;
    // ech, rep and bce (back colour erase: erased cells take the pen's
    // background, not the terminal's default).
    bool eraseCharacters = false;
    bool repeatCharacter = false;
    bool backColourErase = false;
};

// The entry for the terminal type; absent when the type is unknown or the
// program was built without a terminfo library.
std::optional<TerminfoEntry> readTerminfoEntry(const char* terminalType);

}  // namespace morrowg1::platform
