// Puts the terminal right when a signal ends the program: a kill from
// outside (keys raise none in raw mode), a limit or a timer that ran out, or
// a crash. Destructors do not run then, so a handler restores what it can
// with async-signal-safe calls only, and then lets the signal end the
// process as it would have. A stop from outside hands the terminal back the
// same way; a continue takes it again and asks for a repaint, as does a
// change of the window's size.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/DescriptorStreams.h"

namespace morrowg1::platform {

// Everything the handlers need, prepared before any signal can come.
struct EmergencyRestore {
    static constexpr std::size_t kMaximumTerminals = 2;
    // Where the restore sequence goes, if the display was ever written to;
    // its repaint request is raised after a continue or a resize.
    int displayDescriptor = -1;
    TerminalTraces* displayTraces = nullptr;
    // The write end of the pipe that wakes the program's wait, so that the
    // repaint is done at once even when nothing else would end the wait.
    int wakeDescriptor = -1;
    // The settings as found and the raw ones taken again after a continue,
    // per terminal device that was put in raw mode.
    std::array<int, kMaximumTerminals> modeDescriptors{-1, -1};
    std::array<termios, kMaximumTerminals> foundModes{};
    std::array<termios, kMaximumTerminals> rawModes{};
    std::size_t modeCount = 0;
};

class SignalGuard {
  public:
    // Only one guard may be active at a time; a second throws std::logic_error.
    explicit SignalGuard(const EmergencyRestore& prepared);
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    // Called before the modes go back for good: from then on a stop or a
    // continue leaves the terminal alone, so it cannot end up raw again.
    void releaseTerminal();

  private:
    // Indexed by the signal's number.
    static constexpr std::size_t kSignalSlots = NSIG;

    void installAlternateStack();
    void installHandlers();
    void install(int signalNumber, const struct sigaction& action);
    void ignoreBrokenPipe();
    void restorePreviousAction(int signalNumber);

    EmergencyRestore prepared_;
    std::array<struct sigaction, kSignalSlots> previousActions_{};
    std::array<bool, kSignalSlots> handlerInstalled_{};
    struct sigaction previousBrokenPipeAction_ {};
    std::unique_ptr<std::byte[]> alternateStack_;
    stack_t previousAlternateStack_{};
};

}  // namespace morrowg1::platform
