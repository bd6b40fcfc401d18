/*
 * Keeps an epoll set and, beside it, a table from descriptor number to target and events. watch()
 * and forget() change both together, and wait() uses the table to pass each ready descriptor's
 * events to its target. Targets are held as plain pointers, so a target must call forget() before
 * it goes away.
 */
#include "server/Poller.h"

#include <sys/epoll.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace morrowg1::server {

namespace {

// A limit per wait, not on what is watched: further ready descriptors are left for the next call.
constexpr int kEventsAtOnce = 256;

}  // namespace

Poller::Poller() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    if (!epoll_.isOpen()) {
        throw std::runtime_error(std::string("epoll: ") + std::strerror(errno));
    }
}

// Grows the table to reach the descriptor, which may move its entries: a returned pointer holds
// only until the next call.
Poller::Watch* Poller::watchOf(int descriptor) {
    if (descriptor < 0) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(descriptor);
    if (index >= watches_.size()) {
        watches_.resize(index + 1);
    }
    return &watches_[index];
}

void Poller::watch(int descriptor, std::uint32_t events, PollTarget& target) {
    Watch* watch = watchOf(descriptor);
    if (watch == nullptr) {
        return;
    }
    const bool ours = watch->target == &target;
    // Asking again for the same events costs no system call.
    if (ours && watch->events == events) {
        return;
    }
    epoll_event event{};
    event.events = events;
    event.data.fd = descriptor;
    if (!ours || epoll_ctl(epoll_.get(), EPOLL_CTL_MOD, descriptor, &event) != 0) {
        // A descriptor closed and its number given again has left the set.
        epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, descriptor, &event);
    }
    *watch = Watch{&target, events};
}

void Poller::forget(int descriptor, const PollTarget& target) {
    Watch* watch = watchOf(descriptor);
    if (watch == nullptr || watch->target != &target) {
        return;
    }
    epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, descriptor, nullptr);
    *watch = Watch{};
}

void Poller::wait(int timeoutMilliseconds) {
    std::array<epoll_event, kEventsAtOnce> ready{};
    const int count = epoll_wait(epoll_.get(), ready.data(), kEventsAtOnce, timeoutMilliseconds);
    // Looked up one at a time: a target may forget another on the way.
    for (int index = 0; index < count; ++index) {
        const Watch* watch = watchOf(ready[index].data.fd);
        // Null when a target called earlier in this loop has forgotten this descriptor; its event
        // is dropped.
        if (watch != nullptr && watch->target != nullptr) {
            watch->target->ready(ready[index].events);
        }
    }
}

}  // namespace morrowg1::server
