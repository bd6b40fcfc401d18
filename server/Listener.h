// The server's listening sockets: an ADDRESS:PORT taken apart ("[::1]:23"
// for IPv6), bound and listening without blocking; and the addresses of
// both ends of a connection as the log writes them.
#pragma once

#include <sys/socket.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/interfaces/FileDescriptor.h"

namespace morrowg1::server {

struct HostAndPort {
    std::string host;
    std::string port;
};

// None when there is no colon, or the port is not a number.
std::optional<HostAndPort> splitAddress(std::string_view addressAndPort);

// Throws std::runtime_error with the system's reason.
console::FileDescriptor listenOn(const HostAndPort& where);

// The address a socket stands at, "HOST:PORT"; the port is the one the
// system chose when port 0 was asked for.
std::string localAddress(int socket);
// "HOST:PORT" of a connection's other end.
std::string addressOf(const sockaddr_storage& address);
// Without the port: what the per-address limit counts.
std::string hostOf(const sockaddr_storage& address);

}  // namespace morrowg1::server
