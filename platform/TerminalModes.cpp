#include "platform/TerminalModes.h"

#include <cerrno>
#include <system_error>

#include "platform/RetryOnInterrupt.h"

namespace morrowg1::platform {

namespace {

void setModes(int descriptor, int when, const termios& modes) {
    if (retryOnInterrupt([&] { return ::tcsetattr(descriptor, when, &modes); }) != 0) {
        throw std::system_error(errno, std::generic_category(), "tcsetattr");
    }
}

}  // namespace

termios rawModeOf(const termios& found) {
    termios raw = found;
    // Every key must arrive as its own byte, at once, unchanged and unechoed:
    // the program decodes keys and draws the screen itself.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // no line editing: bytes as typed
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO);    // keys are never echoed
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHONL);  // nor Enter alone
    raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);    // Ctrl+C is 3, Ctrl+Z 26, Ctrl+\ 28
    raw.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);  // Ctrl+V and Ctrl+O reach the program
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON);    // Ctrl+S and Ctrl+Q are 19 and 17
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);   // Enter stays 13, not 10
    raw.c_iflag &= ~static_cast<tcflag_t>(INLCR);   // Ctrl+J stays 10
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNCR);   // and 13 is never dropped
    raw.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);  // all eight bits: UTF-8 and Alt bytes
    raw.c_iflag &= ~static_cast<tcflag_t>(PARMRK);  // no 255 0 escapes in the key bytes
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT);  // a line break raises no SIGINT...
    raw.c_iflag |= IGNBRK;                          // ...and no 0 byte: Ctrl+Break is ignored
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);   // output bytes go out as sent, no \n to \r\n
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;  // eight-bit characters without parity
    // A read returns as soon as one byte is there; deadlines are kept with
    // poll(), not with the terminal's own timer.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

TerminalModes::TerminalModes(int terminalDescriptor) : descriptor_(terminalDescriptor) {
    if (::tcgetattr(descriptor_, &found_) != 0) {
        throw std::system_error(errno, std::generic_category(), "tcgetattr");
    }
}

TerminalModes::~TerminalModes() {
    restore();
}

void TerminalModes::enterRawMode() {
    changed_ = true;
    // TCSANOW rather than TCSAFLUSH: keys typed before the start wait in the
    // queue and are the first ones polled.
    setModes(descriptor_, TCSANOW, rawModeOf(found_));
}

void TerminalModes::restore() noexcept {
    if (!changed_) {
        return;
    }
    changed_ = false;
    try {
        // TCSADRAIN rather than TCSAFLUSH: the last output still shows in raw
        // mode, and keys typed ahead for the shell are not thrown away.
        setModes(descriptor_, TCSADRAIN, found_);
    } catch (const std::system_error&) {
        // The terminal has gone (EIO); nothing is left to restore.
    }
}

}  // namespace morrowg1::platform
