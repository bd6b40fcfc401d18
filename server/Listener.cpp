/*
 * Turns an address text into a listening socket and socket addresses back into text. splitAddress
 * cuts host from port, and listenOn resolves the pair, then creates, binds and listens, throwing
 * when a step fails. In the other direction localAddress asks the system for a socket's own
 * address and formats it with addressOf, which writes the port too, while hostOf gives the host
 * alone. All output is numeric.
 */
#include "server/Listener.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace morrowg1::server {

namespace {

constexpr int kBacklog = 512;

// NI_NUMERICHOST formats the address without a name lookup, so no caller waits for DNS; an address
// that cannot be formatted becomes "?".
std::string numericHost(const sockaddr* address, socklen_t length) {
    std::array<char, NI_MAXHOST> host{};
    if (getnameinfo(address, length, host.data(), host.size(), nullptr, 0, NI_NUMERICHOST) != 0) {
        return "?";
    }
    return host.data();
}

}  // namespace

std::optional<HostAndPort> splitAddress(std::string_view addressAndPort) {
    // The last colon divides, so an IPv6 host keeps its own: "[::1]:23" gives "[::1]" and "23",
    // and the brackets come off below.
    const std::size_t colon = addressAndPort.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view host = addressAndPort.substr(0, colon);
    const std::string_view port = addressAndPort.substr(colon + 1);
    // The cast matters: isdigit is undefined for negative char values.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return std::nullopt;
    }
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    return HostAndPort{std::string(host), std::string(port)};
}

console::FileDescriptor listenOn(const HostAndPort& where) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With AI_PASSIVE a null host means every local address, so ":23" listens on all of them;
    // AI_NUMERICSERV rules out a lookup of service names.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(where.host.empty() ? nullptr : where.host.c_str(),
                                  where.port.c_str(), &hints, &found);
    if (error != 0) {
        throw std::runtime_error(where.host + ":" + where.port + ": " + gai_strerror(error));
    }
    // Frees the list on each way out, including the throws below. Only its first address is used.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    // Non-blocking, so an accept loop can run until nobody is waiting and then return to the poll.
    console::FileDescriptor socket(
        ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.isOpen()) {
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    }
    const int on = 1;
    // Lets a restarted server bind while connections of the previous run are still in TIME_WAIT;
    // it must be set before bind.
    setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(socket.get(), found->ai_addr, found->ai_addrlen) != 0 ||
        listen(socket.get(), kBacklog) != 0) {
        throw std::runtime_error(where.host + ":" + where.port + ": " + std::strerror(errno));
    }
    return socket;
}

std::string localAddress(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return "?";
    }
    return addressOf(address);
}

std::string addressOf(const sockaddr_storage& address) {
    // The storage is larger than either address, so the length passed on follows from the family.
    const socklen_t length =
        address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    std::array<char, NI_MAXSERV> port{};
    getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, nullptr, 0, port.data(),
                port.size(), NI_NUMERICSERV);
    const std::string host = numericHost(reinterpret_cast<const sockaddr*>(&address), length);
    const bool ipv6 = address.ss_family == AF_INET6;
    // Brackets keep an IPv6 host's colons apart from the port's, in the form splitAddress takes
    // back.
    return (ipv6 ? "[" + host + "]" : host) + ":" + port.data();
}

std::string hostOf(const sockaddr_storage& address) {
    const socklen_t length =
        address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    return numericHost(reinterpret_cast<const sockaddr*>(&address), length);
}

}  // namespace morrowg1::server
