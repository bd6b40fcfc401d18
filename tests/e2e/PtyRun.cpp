#include "tests/e2e/PtyRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <stdexcept>

namespace morrowg1::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPollStep{5};
constexpr std::size_t kReadChunk = 16384;
constexpr int kExecFailedStatus = 127;
// BSU and ESU, the start and the end of a synchronized update (DEC private
// mode 2026 set and reset).
constexpr std::string_view kBeginSynchronizedUpdate = "\x1b[?2026h";
constexpr std::string_view kEndSynchronizedUpdate = "\x1b[?2026l";

[[noreturn]] void failWithErrno(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

int pollMilliseconds(std::chrono::milliseconds timeout) {
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, timeout.count()));
}

// The environment of a terminal session, and nothing of the test's own.
std::vector<std::string> childEnvironment(const PtyRunOptions& options) {
    std::vector<std::string> environment{"TERM=" + options.terminalType, "LANG=C.UTF-8",
                                         "PATH=/usr/bin:/bin"};
    if (options.trueColour) {
        environment.emplace_back("COLORTERM=truecolor");
    }
    return environment;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The shell's side of a job: it waits for the program and ends as the
// program ended, so the test sees the program's own status.
[[noreturn]] void endAsTheJobEnded(pid_t job) {
    int status = 0;
    while (waitpid(job, &status, 0) < 0) {
        if (errno != EINTR) {
            _exit(kExecFailedStatus);
        }
    }
    if (WIFEXITED(status)) {
        _exit(WEXITSTATUS(status));
    }
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(WTERMSIG(status), &byDefault, nullptr);
    kill(getpid(), WTERMSIG(status));
    _exit(kExecFailedStatus);
}

// In the child that leads the terminal's session: it forks the program into
// a process group of its own in the terminal's foreground, as a job-control
// shell does, and returns in the program only.
void runAsJobOfAShell(int terminal, int programPidDescriptor,
                      std::initializer_list<int> terminalEnds) {
    const pid_t job = fork();
    if (job < 0) {
        _exit(kExecFailedStatus);
    }
    if (job == 0) {
        setpgid(0, 0);
        // From outside the foreground, taking it raises SIGTTOU unless blocked.
        sigset_t backgroundOutput;
        sigemptyset(&backgroundOutput);
        sigaddset(&backgroundOutput, SIGTTOU);
        sigprocmask(SIG_BLOCK, &backgroundOutput, nullptr);
        tcsetpgrp(terminal, getpid());
        sigprocmask(SIG_UNBLOCK, &backgroundOutput, nullptr);
        close(programPidDescriptor);
        return;
    }
    // Both sides set the group, so neither races the other.
    setpgid(job, job);
    const ssize_t sent = write(programPidDescriptor, &job, sizeof job);
    close(programPidDescriptor);
    if (sent != static_cast<ssize_t>(sizeof job)) {
        _exit(kExecFailedStatus);
    }
    // The shell holds no end of the terminal open, so closing the test's
    // ends hangs it up; and, as an interactive shell does, it ignores the
    // signals meant for its job.
    for (const int descriptor : terminalEnds) {
        close(descriptor);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (const int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU}) {
        sigaction(signalNumber, &ignore, nullptr);
    }
    endAsTheJobEnded(job);
}

}  // namespace

std::string describe(const ExitStatus& status) {
    return status.exited ? "exit status " + std::to_string(status.code)
                         : "killed by signal " + std::to_string(status.code) + " (" +
                               strsignal(status.code) + ")";
}

PtyRun::PtyRun(TerminalEndpoint& terminal, const PtyRunOptions& options)
    : terminal_(terminal), pty_(console::openPseudoTerminal()) {
    if (tcgetattr(pty_.slave.get(), &modesBefore_) != 0) {
        failWithErrno("tcgetattr");
    }
    // Reads of the master never block the pump; the program's side of the
    // terminal stays as a real terminal leaves it.
    fcntl(pty_.master.get(), F_SETFL, fcntl(pty_.master.get(), F_GETFL) | O_NONBLOCK);
    if (options.rows != kTerminalRows || options.columns != kTerminalColumns) {
        resize(options.rows, options.columns);
    }
    startChild(options);
}

PtyRun::~PtyRun() {
    if (child_ > 0 && !status_) {
        if (program_ != child_) {
            kill(program_, SIGKILL);
        }
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
}

void PtyRun::startChild(const PtyRunOptions& options) {
    // Everything the child needs is made before fork: after it, only
    // async-signal-safe calls.
    std::vector<std::string> arguments{options.binary.string()};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environment = childEnvironment(options);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    const std::string directory = options.workingDirectory.string();
    const std::string inputFile =
        options.standardInputFile ? options.standardInputFile->string() : std::string();
    const std::string outputFile =
        options.standardOutputFile ? options.standardOutputFile->string() : std::string();
    std::array<int, 2> programPid{-1, -1};
    if (options.asJob && pipe2(programPid.data(), O_CLOEXEC) != 0) {
        failWithErrno("pipe");
    }

    child_ = fork();
    if (child_ < 0) {
        failWithErrno("fork");
    }
    if (child_ > 0) {
        program_ = child_;
        if (options.asJob) {
            close(programPid[1]);
            program_ = receiveProgramPid(programPid[0]);
            close(programPid[0]);
        }
        return;
    }

    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // A signal that dumps core leaves no file behind in the test's folders.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    setsid();
    // The slave becomes the controlling terminal, so /dev/tty is it too.
    ioctl(pty_.slave.get(), TIOCSCTTY, 0);
    if (options.asJob) {
        close(programPid[0]);
        runAsJobOfAShell(pty_.slave.get(), programPid[1], {pty_.master.get(), pty_.slave.get()});
    }
    int input = pty_.slave.get();
    if (!inputFile.empty()) {
        input = open(inputFile.c_str(), O_RDONLY);
    } else if (options.standardInputDescriptor >= 0) {
        input = options.standardInputDescriptor;
    }
    int output = pty_.slave.get();
    if (!outputFile.empty()) {
        output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (input < 0 || output < 0) {
        _exit(kExecFailedStatus);
    }
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(pty_.slave.get(), STDERR_FILENO);
    for (int descriptor : {input, output, pty_.slave.get(), pty_.master.get()}) {
        if (descriptor > STDERR_FILENO) {
            close(descriptor);
        }
    }
    if (options.standardInputClosed) {
        close(STDIN_FILENO);
    }
    if (options.standardOutputClosed) {
        close(STDOUT_FILENO);
    }
    if (chdir(directory.c_str()) != 0) {
        _exit(kExecFailedStatus);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(kExecFailedStatus);
}

pid_t PtyRun::receiveProgramPid(int descriptor) {
    pid_t program = -1;
    ssize_t count = 0;
    while ((count = read(descriptor, &program, sizeof program)) < 0 && errno == EINTR) {
    }
    if (count != static_cast<ssize_t>(sizeof program)) {
        throw std::runtime_error("the shell did not start the program");
    }
    return program;
}

void PtyRun::closeTerminal() {
    pty_.master = console::FileDescriptor();
    pty_.slave = console::FileDescriptor();
    terminalClosed_ = true;
}

bool PtyRun::programStopped() const {
    std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ...": the name may hold spaces and parentheses.
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'T';
}

void PtyRun::sendKeys(std::string_view bytes) {
    while (!bytes.empty() && !terminalClosed_) {
        const ssize_t written = write(pty_.master.get(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EIO) {
            return;  // the program has closed the terminal
        } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
            failWithErrno("write to pty");
        } else {
            pumpOnce(kPollStep);
            reapIfEnded();
            if (status_) {
                return;  // nobody is left to read the rest
            }
        }
    }
}

void PtyRun::sendSignal(int signalNumber) {
    if (program_ > 0 && !status_) {
        kill(program_, signalNumber);
    }
}

void PtyRun::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (ioctl(pty_.master.get(), TIOCSWINSZ, &size) != 0) {
        failWithErrno("TIOCSWINSZ");
    }
}

void PtyRun::writeToMaster(std::string_view bytes) {
    // Answers to a program that has ended would go nowhere.
    if (!bytes.empty() && !status_) {
        sendKeys(bytes);
    }
}

termios PtyRun::currentModes() const {
    termios modes = modesAfter_;
    if (pty_.slave.isOpen()) {
        tcgetattr(pty_.slave.get(), &modes);
    }
    return modes;
}

bool PtyRun::readAvailable(std::chrono::milliseconds timeout) {
    pollfd descriptor{pty_.master.get(), POLLIN, 0};
    if (poll(&descriptor, 1, pollMilliseconds(timeout)) <= 0) {
        return true;
    }
    std::array<char, kReadChunk> buffer{};
    const ssize_t count = read(pty_.master.get(), buffer.data(), buffer.size());
    if (count > 0) {
        pending_.append(buffer.data(), static_cast<std::size_t>(count));
        return true;
    }
    // EIO: every slave descriptor is closed and all output has been read.
    return count < 0 && (errno == EAGAIN || errno == EINTR);
}

// One synchronized update at a time, as a terminal that keeps them whole
// shows them: a waiting condition sees every frame, and never half of one,
// however the reads were cut. Bytes outside an update are shown at once.
std::optional<std::size_t> PtyRun::nextPieceEnd() const {
    if (pendingStart_ == pending_.size()) {
        return std::nullopt;
    }
    const std::size_t end = pending_.find(kEndSynchronizedUpdate, pendingStart_);
    if (end != std::string::npos) {
        return end + kEndSynchronizedUpdate.size();
    }
    const std::size_t begin = pending_.find(kBeginSynchronizedUpdate, pendingStart_);
    if (begin == std::string::npos) {
        return pending_.size();
    }
    // An update not yet complete waits for the rest of its bytes.
    return begin == pendingStart_ ? std::nullopt : std::optional<std::size_t>(begin);
}

void PtyRun::feedUpTo(std::size_t end) {
    const std::string_view piece(pending_.data() + pendingStart_, end - pendingStart_);
    received_.append(piece);
    terminal_.feed(piece);
    pendingStart_ = end;
    if (pendingStart_ == pending_.size()) {
        pending_.clear();
        pendingStart_ = 0;
    }
    writeToMaster(terminal_.takeAnswers());
}

bool PtyRun::pumpOnce(std::chrono::milliseconds timeout) {
    if (terminalClosed_) {
        // Nothing more can be shown; only the end is waited for.
        poll(nullptr, 0, pollMilliseconds(timeout));
        return false;
    }
    std::optional<std::size_t> end = nextPieceEnd();
    if (!end) {
        if (drained_ || !readAvailable(timeout)) {
            // The program is gone: an update it left unfinished is shown as
            // far as it went.
            if (pendingStart_ < pending_.size()) {
                feedUpTo(pending_.size());
                return true;
            }
            return false;
        }
        end = nextPieceEnd();
        if (!end) {
            return true;
        }
    }
    feedUpTo(*end);
    return true;
}

void PtyRun::reapIfEnded() {
    if (status_ || child_ <= 0) {
        return;
    }
    int rawStatus = 0;
    if (wait4(child_, &rawStatus, WNOHANG, &usage_) != child_) {
        return;
    }
    status_ = WIFEXITED(rawStatus) ? ExitStatus{true, WEXITSTATUS(rawStatus)}
                                   : ExitStatus{false, WTERMSIG(rawStatus)};
    tcgetattr(pty_.slave.get(), &modesAfter_);
}

void PtyRun::drainAfterEnd() {
    if (drained_ || !status_) {
        return;
    }
    if (terminalClosed_) {
        drained_ = true;
        return;
    }
    // With our own slave descriptor closed, the master reports the end only
    // after the last byte the program wrote has been read.
    pty_.slave = console::FileDescriptor();
    const auto deadline = Clock::now() + kGenerousDeadline;
    while (Clock::now() < deadline && pumpOnce(kPollStep)) {
    }
    drained_ = true;
}

bool PtyRun::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    while (!condition()) {
        if (drained_ || Clock::now() >= end) {
            return false;
        }
        pumpOnce(kPollStep);
        reapIfEnded();
        if (status_ && !drained_) {
            // Still feed what is left, chunk by chunk, testing as we go.
            pty_.slave = console::FileDescriptor();
            while (!condition()) {
                if (!pumpOnce(kPollStep)) {
                    drained_ = true;
                    return condition();
                }
                if (Clock::now() >= end) {
                    return false;
                }
            }
            return true;
        }
    }
    return true;
}

void PtyRun::pumpFor(std::chrono::milliseconds duration) {
    const auto end = Clock::now() + duration;
    while (Clock::now() < end && !drained_) {
        pumpOnce(kPollStep);
        reapIfEnded();
        drainAfterEnd();
    }
}

std::optional<ExitStatus> PtyRun::waitForExit(std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    while (!drained_ && Clock::now() < end) {
        pumpOnce(kPollStep);
        reapIfEnded();
        drainAfterEnd();
    }
    return status_;
}

}  // namespace morrowg1::e2e
