/*
 * Starts the server as a child process with its standard error on a pipe, and learns from that log
 * which ports it got. The log is read only while a caller waits, in waitForLog or stop, and
 * gathers in one string that later searches scan from the start. A positive pid_ means the child
 * has not been reaped yet; stop and the destructor both go by it. The client functions just build
 * command lines for a test to run.
 */
#include "tests/e2e/ServerRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "tests/support/Pipe.h"

namespace morrowg1::e2e {

namespace {

const std::filesystem::path kServer = MORROWG1_SERVER;
const std::filesystem::path kPictures = MORROWG1_BUILD_DIR;
constexpr int kExecFailed = 127;

}  // namespace

ServerRun::ServerRun(const std::filesystem::path& stateDirectory,
                     std::vector<std::string> arguments) {
    // Port 0 lets the system pick a free port. The caller's arguments come after these.
    arguments.insert(arguments.begin(), {kServer.string(), "--ssh", "127.0.0.1:0", "--telnet",
                                         "127.0.0.1:0", "--state", stateDirectory.string()});
    console::Pipe log = console::openPipe();
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        dup2(log.writeEnd.get(), STDERR_FILENO);
        // From here on relative paths, the state directory's among them, are resolved against the
        // picture directory.
        if (chdir(kPictures.c_str()) != 0) {
            _exit(kExecFailed);
        }
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(kExecFailed);
    }
    logPipe_ = std::move(log.readEnd);
    // readLog reads until nothing is left; without this its last read would block on an empty
    // pipe.
    fcntl(logPipe_.get(), F_SETFL, O_NONBLOCK);
    if (waitForLog("telnet on ")) {
        waitForLog("\n", std::chrono::milliseconds(1000));
        sshPort_ = portAfter("ssh on 127.0.0.1:");
        telnetPort_ = portAfter("telnet on 127.0.0.1:");
    }
}

// A server that does not end well at the end of a test (a sanitizer's
// report, a leak, a hang) fails that test, its log shown.
ServerRun::~ServerRun() {
    // Skipped when the test has already stopped the server itself, since stop then left pid_ at
    // -1.
    if (pid_ > 0) {
        const auto status = stop();
        // An empty status also counts as different from 0, so a hang or an end by signal fails the
        // test as well.
        if (status != 0) {
            ADD_FAILURE() << "the server did not stop with exit status 0\n" << log_;
        }
    }
    // Still positive only if stop ran into its deadline. The wait after the kill keeps a zombie
    // from being left behind.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool ServerRun::waitForLog(std::string_view text, std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (log_.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // Returns after any output, not just the wanted text, so the loop searches again and waits
        // for what is left of the deadline.
        readLog(left);
    }
    return true;
}

std::optional<int> ServerRun::stop(std::chrono::milliseconds deadline) {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The process is reaped and its number may be reused, so nothing may signal it again.
            pid_ = -1;
            readLog(std::chrono::milliseconds(0));
            if (WIFEXITED(status)) {
                return WEXITSTATUS(status);
            }
            return std::nullopt;
        }
        // Paces the loop, and empties the pipe so that a server logging a lot while it shuts down
        // does not block on a full one.
        readLog(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

void ServerRun::readLog(std::chrono::milliseconds timeout) {
    pollfd watched{logPipe_.get(), POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(timeout.count())) <= 0) {
        return;
    }
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(logPipe_.get(), buffer, sizeof buffer)) > 0) {
        log_.append(buffer, static_cast<std::size_t>(count));
    }
    // At end of file poll returns at once, so the sleep uses up the timeout here and keeps the
    // callers' loops from spinning.
    if (count == 0) {
        // The server is gone; nothing more will come.
        std::this_thread::sleep_for(timeout);
    }
}

int ServerRun::portAfter(std::string_view prefix) const {
    const std::size_t at = log_.find(prefix);
    if (at == std::string::npos) {
        return 0;
    }
    return std::atoi(log_.c_str() + at + prefix.size());
}

std::vector<std::string> sshClient(int port, std::string_view user,
                                   const std::vector<std::string>& options) {
    std::vector<std::string> command{"/usr/bin/ssh",
                                     "-F",
                                     "/dev/null",
                                     "-tt",
                                     "-q",
                                     "-o",
                                     "StrictHostKeyChecking=no",
                                     "-o",
                                     "UserKnownHostsFile=/dev/null",
                                     "-o",
                                     "BatchMode=yes",
                                     "-o",
                                     "SendEnv=COLORTERM",
                                     "-p",
                                     std::to_string(port)};
    // ssh keeps the first value it gets for an -o setting, so these can add settings but not
    // override the ones above.
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(std::string(user) + "@127.0.0.1");
    return command;
}

std::vector<std::string> telnetClient(int port) {
    return {"/usr/bin/telnet", "127.0.0.1", std::to_string(port)};
}

}  // namespace morrowg1::e2e
