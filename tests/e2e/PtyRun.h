// Runs a program in a pseudo-terminal of 80 x 25 and feeds what it writes to
// a terminal emulator, answering the emulator's replies (cursor-position
// reports and the like) back to the program as a real terminal would.
// Nothing here measures time for a verdict: waits poll a condition up to a
// generous deadline.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/PseudoTerminal.h"

namespace morrowg1::e2e {

// What stands at the master side of the pty: takes the program's output and
// hands back the bytes the terminal itself sends (its query answers).
class TerminalEndpoint {
  public:
    virtual ~TerminalEndpoint() = default;
    virtual void feed(std::string_view bytes) = 0;
    virtual std::string takeAnswers() = 0;
};

using console::kTerminalColumns;
using console::kTerminalRows;
inline constexpr std::chrono::milliseconds kGenerousDeadline{10000};

struct PtyRunOptions {
    std::filesystem::path binary;
    std::filesystem::path workingDirectory;
    // After the program's name.
    std::vector<std::string> arguments;
    bool trueColour = false;
    // TERM: which terminfo entry the program reads.
    std::string terminalType = "xterm";
    // The window's size when the program starts.
    int rows = kTerminalRows;
    int columns = kTerminalColumns;
    // Standard input from this file instead of the terminal.
    std::optional<std::filesystem::path> standardInputFile;
    // Standard output into this file instead of the terminal.
    std::optional<std::filesystem::path> standardOutputFile;
    // Standard input from this descriptor (the read end of a pipe the test
    // writes to) instead of the terminal.
    int standardInputDescriptor = -1;
    // Standard input or output not open at all when the program starts.
    bool standardInputClosed = false;
    bool standardOutputClosed = false;
    // Started by a shell with job control: the program runs in a process
    // group of its own in the terminal's foreground, with the shell as its
    // parent in the same session, so a stop signal really stops it.
    bool asJob = false;
};

struct ExitStatus {
    bool exited = false;  // ended by exit(); else by a signal
    int code = 0;         // exit code, or the signal number
};

std::string describe(const ExitStatus& status);

class PtyRun {
  public:
    // Opens the pty and starts the program at once. Whatever the endpoint
    // should show before the program (a shell prompt) must be fed to it first.
    PtyRun(TerminalEndpoint& terminal, const PtyRunOptions& options);
    ~PtyRun();
    PtyRun(const PtyRun&) = delete;
    PtyRun& operator=(const PtyRun&) = delete;

    // Raw bytes as typed at the keyboard.
    void sendKeys(std::string_view bytes);
    void sendSignal(int signalNumber);
    // The window takes a new size; the kernel tells the program, as it does
    // when a person drags the window's corner.
    void resize(int rows, int columns);

    // Pumps output into the terminal until the condition holds (it is tested
    // after every chunk, so it sees intermediate screens) or the deadline
    // passes, or the program has ended and its output is drained.
    bool waitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds deadline = kGenerousDeadline);
    // Pumps for a while regardless of what happens.
    void pumpFor(std::chrono::milliseconds duration);
    // Pumps until the program ends and all its output has been fed; empty
    // when it is still running at the deadline.
    std::optional<ExitStatus> waitForExit(std::chrono::milliseconds deadline = kGenerousDeadline);

    // Closes the terminal under the program, as a closed window does: the
    // program gets a hang-up, and its reads and writes fail from then on.
    void closeTerminal();

    bool running() const { return !status_.has_value(); }
    // The program's own process (under a shell, not the shell's).
    pid_t pid() const { return program_; }
    // Stopped by a signal right now.
    bool programStopped() const;
    // The modes of the terminal before the start and after the end.
    const termios& modesBefore() const { return modesBefore_; }
    const termios& modesAfter() const { return modesAfter_; }
    // The modes the program has set right now (after the end: modesAfter).
    termios currentModes() const;
    // Every byte the program wrote to the terminal, in order.
    const std::string& received() const { return received_; }
    // Resources used by the program, valid once it has ended.
    const rusage& usage() const { return usage_; }

  private:
    void startChild(const PtyRunOptions& options);
    pid_t receiveProgramPid(int descriptor);
    // Reads what is there (waiting up to the timeout for the first bytes);
    // false once the master reports the other side closed.
    bool pumpOnce(std::chrono::milliseconds timeout);
    bool readAvailable(std::chrono::milliseconds timeout);
    std::optional<std::size_t> nextPieceEnd() const;
    void feedUpTo(std::size_t end);
    void reapIfEnded();
    void drainAfterEnd();
    void writeToMaster(std::string_view bytes);

    TerminalEndpoint& terminal_;
    console::PseudoTerminal pty_;
    // The process started (the shell, under asJob) and the program itself.
    pid_t child_ = -1;
    pid_t program_ = -1;
    bool terminalClosed_ = false;
    std::optional<ExitStatus> status_;
    termios modesBefore_{};
    termios modesAfter_{};
    rusage usage_{};
    std::string received_;
    // Read from the master, not yet fed to the terminal.
    std::string pending_;
    std::size_t pendingStart_ = 0;
    bool drained_ = false;
};

}  // namespace morrowg1::e2e
