// Pseudo-terminals for tests and measurements: one of 80 x 25 opened at
// once, and the comparison of terminal modes that a program must put back
// as it found them.
#pragma once

#include <termios.h>

#include <string>

#include "console/interfaces/FileDescriptor.h"

namespace morrowg1::console {

inline constexpr int kTerminalRows = 25;
inline constexpr int kTerminalColumns = 80;

struct PseudoTerminal {
    FileDescriptor master;
    FileDescriptor slave;
    std::string slaveName;
};

// Throws when the system has none to give.
PseudoTerminal openPseudoTerminal();

// Empty when equal; else names the first field that differs.
std::string modesDifference(const termios& expected, const termios& actual);
std::string describeModes(const termios& modes);

}  // namespace morrowg1::console
