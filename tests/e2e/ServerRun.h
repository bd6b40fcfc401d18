// The server started among the built pictures on ports the system chooses,
// its log read as it comes; stopped with SIGTERM at the end. And the command
// lines of the clients a visitor would use.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/interfaces/FileDescriptor.h"
#include "tests/e2e/PtyRun.h"

namespace morrowg1::e2e {

class ServerRun {
  public:
    // Listens for both protocols on the loopback address, with its host
    // key in the state folder and the limits among the arguments.
    ServerRun(const std::filesystem::path& stateDirectory, std::vector<std::string> arguments = {});
    ~ServerRun();
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    // Zero when the server did not come up.
    int sshPort() const { return sshPort_; }
    int telnetPort() const { return telnetPort_; }
    pid_t pid() const { return pid_; }

    // Reads the log until it holds the text, or the deadline passes.
    bool waitForLog(std::string_view text, std::chrono::milliseconds deadline = kGenerousDeadline);
    const std::string& log() const { return log_; }

    // SIGTERM, then the exit status once the server has ended; none when it
    // was still running at the deadline, or ended by a signal.
    std::optional<int> stop(std::chrono::milliseconds deadline = kGenerousDeadline);

  private:
    void readLog(std::chrono::milliseconds timeout);
    int portAfter(std::string_view prefix) const;

    pid_t pid_ = -1;
    console::FileDescriptor logPipe_;
    std::string log_;
    int sshPort_ = 0;
    int telnetPort_ = 0;
};

// OpenSSH's client as a visitor runs it, asking for a terminal, with no
// host key of ours known before or kept after.
std::vector<std::string> sshClient(int port, std::string_view user = "visitor",
                                   const std::vector<std::string>& options = {});
std::vector<std::string> telnetClient(int port);

}  // namespace morrowg1::e2e
