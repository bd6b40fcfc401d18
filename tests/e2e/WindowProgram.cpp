/*
 * Starts a program in a forked child with its three standard streams redirected, then follows it
 * by polling. The constructor prepares arguments, environment and output paths, forks, and keeps
 * the pid and, for a pipe, the write end. After that running() is the one place that reaps the
 * child: it stores the exit status and resource usage, and waiting, signalling and the destructor
 * all go through it. Output is read back from files in a temporary directory owned by the object.
 */
#include "tests/e2e/WindowProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace morrowg1::e2e {

namespace {

constexpr auto kExitPoll = std::chrono::milliseconds(20);

// The test's own environment, with the display the program is to see.
std::vector<std::string> environmentFor(const std::string& display) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // The test's own display variables are dropped first, so the list never holds two DISPLAY
        // entries and the program is not pointed at another display.
        if (!variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY=")) {
            variables.push_back(variable);
        }
    }
    if (!display.empty()) {
        variables.push_back("DISPLAY=" + display);
    }
    return variables;
}

// The pointers lead into the given strings, so that vector must outlive them unchanged. The
// closing null is how execve finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

int inputDescriptor(const WindowProgramOptions& options, int pipeReadEnd) {
    switch (options.input) {
        case StandardInput::Pipe:
            return pipeReadEnd;
        case StandardInput::File:
            return open(options.inputFile.c_str(), O_RDONLY);
        case StandardInput::Nothing:
            break;
    }
    return open("/dev/null", O_RDONLY);
}

}  // namespace

WindowProgram::WindowProgram(const WindowProgramOptions& options) {
    std::array<int, 2> input{-1, -1};
    if (options.input == StandardInput::Pipe && pipe(input.data()) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> arguments = {options.binary.string()};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environment = environmentFor(options.display);
    const std::filesystem::path output = files_.path() / "stdout";
    const std::filesystem::path error = files_.path() / "stderr";
    child_ = fork();
    if (child_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child_ == 0) {
        // A session of its own has no controlling terminal.
        setsid();
        // If the parent dies without running the destructor, the kernel kills the program too; the
        // setting survives execve.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The redirections come before chdir, so a relative input file is looked up from the
        // test's directory, while a relative binary is looked up from the working directory.
        dup2(inputDescriptor(options, input[0]), STDIN_FILENO);
        dup2(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        dup2(open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        // If the program kept its own copy of the write end, it would never see the end of its
        // input when the parent closes the pipe.
        if (input[1] >= 0) {
            close(input[1]);
        }
        // A failed start shows up as an ordinary exit: 126 when the directory cannot be entered,
        // an empty path included, and 127 when execve fails.
        if (chdir(options.workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> argv = pointersTo(arguments);
        std::vector<char*> envp = pointersTo(environment);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (input[0] >= 0) {
        close(input[0]);
    }
    inputEnd_ = input[1];
}

WindowProgram::~WindowProgram() {
    closeInput();
    if (running()) {
        kill(child_, SIGKILL);
        waitForExit();
    }
}

bool WindowProgram::running() {
    if (status_) {
        return false;
    }
    int status = 0;
    // WNOHANG gives 0 while the child runs. Once it has ended, this call reaps it and fills
    // usage_; status_ then stops any second wait on a pid that may have been reused.
    const pid_t done = wait4(child_, &status, WNOHANG, &usage_);
    if (done != child_) {
        return true;
    }
    status_ = WIFEXITED(status) ? ExitStatus{true, WEXITSTATUS(status)}
                                : ExitStatus{false, WTERMSIG(status)};
    return false;
}

std::optional<ExitStatus> WindowProgram::waitForExit(std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    // running() is asked before the clock, so even a deadline of zero checks the child once.
    while (running() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kExitPoll);
    }
    return status_;
}

void WindowProgram::closeInput() {
    if (inputEnd_ >= 0) {
        close(inputEnd_);
        inputEnd_ = -1;
    }
}

void WindowProgram::sendSignal(int signalNumber) {
    // A child that has not been reaped still holds its pid, so the signal cannot reach an
    // unrelated process.
    if (running()) {
        kill(child_, signalNumber);
    }
}

std::string WindowProgram::standardOutput() const {
    return console::fileText(files_.path() / "stdout");
}

std::string WindowProgram::standardError() const {
    return console::fileText(files_.path() / "stderr");
}

}  // namespace morrowg1::e2e
