/*
 * Runs a program in a forked child and collects its exit status and both output streams. The
 * parent makes two pipes, the child puts their write ends in place of its standard output and
 * error, and the parent reads until both streams end. Only then does it wait for the child:
 * waiting first could hang on a child blocked by a full pipe.
 */
#include "tests/support/ProcessRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace morrowg1::console {

namespace {

// Holds plain descriptors and closes nothing itself; parent and child each close their own copies.
struct Pipe {
    std::array<int, 2> ends{-1, -1};

    Pipe() {
        if (pipe(ends.data()) != 0) {
            throw std::runtime_error("pipe failed");
        }
    }
};

[[noreturn]] void becomeChild(const std::vector<std::string>& arguments, ProcessLimits limits,
                              Pipe& output, Pipe& error) {
    dup2(output.ends[1], STDOUT_FILENO);
    dup2(error.ends[1], STDERR_FILENO);
    // The duplicates on the standard descriptors stay open, so the program starts without spare
    // copies of the pipes.
    for (const int end : {output.ends[0], output.ends[1], error.ends[0], error.ends[1]}) {
        close(end);
    }
    if (limits.fileSizeLimit) {
        // An ignored signal stays ignored across execv, so the setting reaches the program.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(*limits.fileSizeLimit),
                           static_cast<rlim_t>(*limits.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // No search of PATH takes place, so the first argument must be a path to the program. execv
    // returns only on failure, which the caller then sees as exit status 127.
    execv(argv[0], argv.data());
    _exit(127);
}

// Both pipes at once, so a child that fills one is never stuck.
void drain(int outputEnd, int errorEnd, ProcessResult& result) {
    std::array<pollfd, 2> ends = {{{outputEnd, POLLIN, 0}, {errorEnd, POLLIN, 0}}};
    std::array<std::string*, 2> sinks = {&result.standardOutput, &result.standardError};
    int open = 2;
    while (open > 0) {
        if (poll(ends.data(), ends.size(), -1) < 0 && errno != EINTR) {
            return;
        }
        for (std::size_t index = 0; index < ends.size(); ++index) {
            if (ends[index].fd < 0 || ends[index].revents == 0) {
                continue;
            }
            std::array<char, 4096> chunk{};
            // Also reached on a hang-up without data, where read returns 0 and so marks the end.
            const ssize_t got = read(ends[index].fd, chunk.data(), chunk.size());
            if (got > 0) {
                sinks[index]->append(chunk.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // poll skips entries with a negative descriptor, so a finished stream no longer
                // wakes the loop.
                ends[index].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& arguments, ProcessLimits limits) {
    Pipe output;
    Pipe error;
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        becomeChild(arguments, limits, output, error);
    }
    // While the parent held a write end, its own reads would never come to an end of file.
    close(output.ends[1]);
    close(error.ends[1]);
    ProcessResult result;
    drain(output.ends[0], error.ends[0], result);
    close(output.ends[0]);
    close(error.ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace morrowg1::console
