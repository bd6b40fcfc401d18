/*
 * Opens a pseudo-terminal of fixed size and compares or prints terminal modes, so that a test can
 * show what a program left changed.
 */
#include "tests/support/PseudoTerminal.h"

#include <pty.h>
#include <sys/ioctl.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace morrowg1::console {

PseudoTerminal openPseudoTerminal() {
    int master = -1;
    int slave = -1;
    std::array<char, 128> name{};
    winsize size{};
    // Passed to openpty, so the size is right before any program can ask for it.
    size.ws_row = kTerminalRows;
    size.ws_col = kTerminalColumns;
    if (::openpty(&master, &slave, name.data(), nullptr, &size) != 0) {
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    }
    return {FileDescriptor(master), FileDescriptor(slave), std::string(name.data())};
}

// Fields are checked in a fixed order and only the first difference is named, even when several
// differ.
std::string modesDifference(const termios& expected, const termios& actual) {
    if (expected.c_iflag != actual.c_iflag) {
        return "c_iflag";
    }
    if (expected.c_oflag != actual.c_oflag) {
        return "c_oflag";
    }
    if (expected.c_cflag != actual.c_cflag) {
        return "c_cflag";
    }
    if (expected.c_lflag != actual.c_lflag) {
        return "c_lflag";
    }
    if (std::memcmp(expected.c_cc, actual.c_cc, sizeof expected.c_cc) != 0) {
        return "c_cc";
    }
    if (cfgetispeed(&expected) != cfgetispeed(&actual)) {
        return "input speed";
    }
    if (cfgetospeed(&expected) != cfgetospeed(&actual)) {
        return "output speed";
    }
    return "";
}

std::string describeModes(const termios& modes) {
    std::ostringstream text;
    // Flags print in hexadecimal, where single bits are easier to tell apart. The control
    // characters are cast to int, as they would otherwise print as raw characters.
    text << std::hex << "iflag=" << modes.c_iflag << " oflag=" << modes.c_oflag
         << " cflag=" << modes.c_cflag << " lflag=" << modes.c_lflag << std::dec
         << " VMIN=" << static_cast<int>(modes.c_cc[VMIN])
         << " VTIME=" << static_cast<int>(modes.c_cc[VTIME]);
    return text.str();
}

}  // namespace morrowg1::console
