// The program's hold on the outside world: which standard streams are the
// console, the display terminal in raw mode, the clock, and the signal guard.
// It finds the pieces; the program's wiring hands them to the console.
// One object, owned by main; its destructor hands the terminal back as found.
#pragma once

#include <unistd.h>

#include <array>
#include <optional>

#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"
#include "console/interfaces/FileDescriptor.h"
#include "console/rendering/TerminalCapabilities.h"
#include "platform/DescriptorStreams.h"
#include "platform/SignalGuard.h"
#include "platform/SteadyClock.h"
#include "platform/TerminalModes.h"
#include "platform/WakePipe.h"

namespace morrowg1::platform {

// The descriptors and names the platform starts from: the program's own by
// default, a pseudo-terminal's in tests.
struct PlatformStreams {
    int standardInput = STDIN_FILENO;
    int standardOutput = STDOUT_FILENO;
    // The display when standard output is no terminal; null for none.
    const char* controllingTerminalPath = "/dev/tty";
    // The values of COLORTERM and TERM; null when not set.
    const char* colourTermValue = nullptr;
    const char* terminalType = nullptr;
    // False when the page is shown elsewhere, in a window: then no terminal
    // is touched, and standard input counts as no keyboard.
    bool takeTerminal = true;
};

class PosixPlatform {
  public:
    // The program's standard streams, its controlling terminal, COLORTERM
    // and TERM; no terminal at all unless takeTerminal.
    explicit PosixPlatform(bool takeTerminal = true);
    explicit PosixPlatform(const PlatformStreams& streams);
    ~PosixPlatform();
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;

    // The pieces a console is made of, valid as long as the platform lives.
    console::Clock& clock() { return clock_; }
    // Null when there is no terminal to show the page on.
    PosixTerminal* display() { return display_ ? &*display_ : nullptr; }
    // The terminal that standard input is, where keys are typed; null when
    // standard input is redirected.
    console::Terminal* keyboard();
    console::ByteInput& standardInput() { return standardInput_; }
    console::ByteOutput& standardOutput() { return standardOutput_; }
    bool standardOutputIsTerminal() const { return outputIsTerminal_; }
    console::TerminalCapabilities capabilities() const { return capabilities_; }

  private:
    int openControllingTerminal(const char* path);
    int displayInputFor(int displayOutput, const char* controllingTerminalPath);
    void enterRawMode(int keyboardDescriptor);

    SteadyClock clock_;
    // Made before the streams that watch it and the guard that writes to it.
    WakePipe wakePipe_;
    console::TerminalCapabilities capabilities_;
    bool inputIsTerminal_;
    bool outputIsTerminal_;
    console::FileDescriptor controllingTerminal_;
    DescriptorInput standardInput_;
    DescriptorOutput standardOutput_;
    std::optional<PosixTerminal> display_;
    // Only when standard input is a terminal other than the display.
    std::optional<PosixTerminal> keyboard_;
    std::optional<SignalGuard> signalGuard_;
    // Declared last so that, on a failed start too, the modes are put back
    // while the signal guard still stands.
    std::array<std::optional<TerminalModes>, EmergencyRestore::kMaximumTerminals> modes_;
};

}  // namespace morrowg1::platform
