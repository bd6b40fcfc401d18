// What the server allows each visitor and all of them together, with the
// defaults a small public service starts with.
#pragma once

#include <chrono>
#include <cstddef>

namespace morrowg1::server {

struct Limits {
    // Connections at once, logged in or not.
    std::size_t visitors = 1000;
    std::size_t visitorsPerAddress = 10;
    // From the connection to the start of the intro.
    std::chrono::seconds logInTime{30};
    // Without a byte from the visitor.
    std::chrono::seconds idleTime{600};
    // Bytes written to a visitor and not yet read by their client; past it
    // the visitor is dropped, so a client that stops reading holds no more.
    std::size_t unreadOutput = 256 * 1024;
};

}  // namespace morrowg1::server
