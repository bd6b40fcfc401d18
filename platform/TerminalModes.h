// The terminal's line discipline settings: saved as found, switched to raw
// mode, and put back as found, however the program ends.
#pragma once

#include <termios.h>

namespace morrowg1::platform {

// The settings as found, with the raw-mode variant of them. Pure.
termios rawModeOf(const termios& found);

class TerminalModes {
  public:
    // Reads the settings as found; throws std::system_error when the
    // descriptor is no terminal.
    explicit TerminalModes(int terminalDescriptor);
    ~TerminalModes();
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;

    void enterRawMode();
    // Puts back the settings as found; safe to call more than once.
    void restore() noexcept;

    int descriptor() const { return descriptor_; }
    const termios& found() const { return found_; }

  private:
    int descriptor_;
    termios found_{};
    bool changed_ = false;
};

}  // namespace morrowg1::platform
