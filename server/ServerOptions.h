// The server's command line: where it listens, its state folder, its
// limits, and --help and --version.
#pragma once

#include <filesystem>
#include <optional>
#include <variant>

#include "server/Limits.h"
#include "server/Listener.h"

namespace morrowg1::server {

struct ServerOptions {
    std::optional<HostAndPort> ssh;
    std::optional<HostAndPort> telnet;
    std::optional<std::filesystem::path> state;
    Limits limits;
};

// The options to serve with; or, after --help, --version or a complaint on
// standard error, the exit status.
std::variant<ServerOptions, int> readServerOptions(int argc, char* argv[]);

}  // namespace morrowg1::server
