#include "tests/e2e/VirtualXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <vector>

namespace morrowg1::e2e {

namespace {

// Xvfb writes the display number it took once it is ready for clients.
constexpr int kStartTimeoutMilliseconds = 20000;

std::string readDisplayNumber(int readEnd) {
    std::string number;
    pollfd ready{readEnd, POLLIN, 0};
    while (number.empty() || number.back() != '\n') {
        if (poll(&ready, 1, kStartTimeoutMilliseconds) <= 0) {
            return "";
        }
        std::array<char, 32> chunk{};
        const ssize_t got = read(readEnd, chunk.data(), chunk.size());
        if (got <= 0) {
            return "";
        }
        number.append(chunk.data(), static_cast<std::size_t>(got));
    }
    number.pop_back();
    return number;
}

}  // namespace

VirtualXServer::VirtualXServer(int width, int height) {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) {
        throw std::runtime_error("pipe failed");
    }
    server_ = fork();
    if (server_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (server_ == 0) {
        close(ends[0]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string descriptor = std::to_string(ends[1]);
        std::vector<const char*> argv = {"Xvfb",     "-displayfd",   descriptor.c_str(), "-screen",
                                         "0",        screen.c_str(), "-nolisten",        "tcp",
                                         "-noreset", nullptr};
        // A test that dies takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Its chatter about missing fonts and keymaps is no test's business,
        // and the test's own output must not stay open in it.
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        execvp(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(ends[1]);
    const std::string number = readDisplayNumber(ends[0]);
    close(ends[0]);
    if (number.empty()) {
        kill(server_, SIGKILL);
        waitpid(server_, nullptr, 0);
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    displayName_ = ":" + number;
}

VirtualXServer::~VirtualXServer() {
    kill(server_, SIGTERM);
    while (waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace morrowg1::e2e
