// The real program run as a desktop would run it: in a session of its own
// with no terminal, its output into files, DISPLAY naming the test's X
// server, standard input on nothing, a pipe or a file.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/PtyRun.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::e2e {

enum class StandardInput { Nothing, Pipe, File };

struct WindowProgramOptions {
    std::filesystem::path binary = {};
    std::filesystem::path workingDirectory = {};
    std::vector<std::string> arguments = {};
    // DISPLAY for the program; empty: not set. WAYLAND_DISPLAY is never set.
    std::string display = {};
    StandardInput input = StandardInput::Nothing;
    // With StandardInput::File.
    std::filesystem::path inputFile = {};
};

class WindowProgram {
  public:
    explicit WindowProgram(const WindowProgramOptions& options);
    // A program still running is killed.
    ~WindowProgram();
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    // Empty when it is still running at the deadline.
    std::optional<ExitStatus> waitForExit(std::chrono::milliseconds deadline = kGenerousDeadline);
    bool running();
    // With StandardInput::Pipe: the input ends.
    void closeInput();
    void sendSignal(int signalNumber);

    std::string standardOutput() const;
    std::string standardError() const;

    pid_t pid() const { return child_; }
    // What the program used in all, once it has ended.
    const rusage& usage() const { return usage_; }

  private:
    console::TemporaryDirectory files_;
    pid_t child_ = -1;
    int inputEnd_ = -1;
    std::optional<ExitStatus> status_;
    rusage usage_{};
};

}  // namespace morrowg1::e2e
