// The server's one epoll set: which connection, listener or signal each
// ready descriptor belongs to. A poll costs what is ready, not what is
// watched, so a thousand quiet visitors cost a wake nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "console/interfaces/FileDescriptor.h"

namespace morrowg1::server {

class PollTarget {
  public:
    virtual ~PollTarget() = default;
    // The epoll events that came for the descriptor.
    virtual void ready(std::uint32_t events) = 0;
};

class Poller {
  public:
    // Throws std::runtime_error when the system has no epoll set to give.
    Poller();

    // Starts or changes the watch.
    void watch(int descriptor, std::uint32_t events, PollTarget& target);
    // Only the target's own watch: a descriptor closed elsewhere and its
    // number given to a new connection keeps the new one's.
    void forget(int descriptor, const PollTarget& target);

    // Waits up to the timeout (-1: as long as it takes), then tells each
    // target what came for it.
    void wait(int timeoutMilliseconds);

  private:
    struct Watch {
        PollTarget* target = nullptr;
        std::uint32_t events = 0;
    };
    Watch* watchOf(int descriptor);

    console::FileDescriptor epoll_;
    // By descriptor number: they are small and dense.
    std::vector<Watch> watches_;
};

}  // namespace morrowg1::server
