#include "platform/DescriptorIo.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/RetryOnInterrupt.h"
#include "platform/WakePipe.h"

namespace morrowg1::platform {

namespace {

constexpr int kWaitForever = -1;

// The wait left until the deadline, to the nanosecond: millisecond timeouts
// would stretch every 16.7 ms frame to 17 ms and more.
timespec timeoutUntil(console::TimePoint deadline) {
    const auto remaining =
        std::max(console::Duration::zero(), deadline - std::chrono::steady_clock::now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining);
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(remaining - seconds);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

// The descriptor first, the wake pipe second; poll skips a -1 in either.
using WatchedPair = std::array<pollfd, 2>;

int pollReadable(WatchedPair& watched, std::optional<console::TimePoint> deadline) {
    if (!deadline) {
        return ::ppoll(watched.data(), watched.size(), nullptr, nullptr);
    }
    const timespec timeout = timeoutUntil(*deadline);
    return ::ppoll(watched.data(), watched.size(), &timeout, nullptr);
}

bool deadlinePassed(std::optional<console::TimePoint> deadline) {
    return deadline && std::chrono::steady_clock::now() >= *deadline;
}

enum class Readiness { Ready, TimedOut, Woken, Broken };

Readiness waitUntilReadable(int descriptor, std::optional<console::TimePoint> deadline,
                            int wakeDescriptor) {
    for (;;) {
        WatchedPair watched{pollfd{descriptor, POLLIN, 0}, pollfd{wakeDescriptor, POLLIN, 0}};
        const int result = pollReadable(watched, deadline);
        if (result > 0) {
            // Bytes first: a wake left in the pipe ends the next wait at once.
            if (watched[0].revents != 0) {
                // POLLHUP and POLLERR are left to read(), which tells end of
                // file from a last byte still waiting.
                return (watched[0].revents & POLLNVAL) != 0 ? Readiness::Broken : Readiness::Ready;
            }
            emptyWakePipe(wakeDescriptor);
            return Readiness::Woken;
        }
        // Not retryOnInterrupt: after a signal the wait goes on only for
        // what is left of it.
        if (result == 0 || errno == EINTR) {
            if (deadlinePassed(deadline)) {
                return Readiness::TimedOut;
            }
            continue;
        }
        return Readiness::Broken;
    }
}

void waitUntilWritable(int descriptor) {
    pollfd watched{descriptor, POLLOUT, 0};
    retryOnInterrupt([&] { return ::poll(&watched, 1, kWaitForever); });
}

bool farEndVanished(int error) {
    return error == EIO || error == EPIPE || error == ENXIO;
}

}  // namespace

console::ReadResult readWithDeadline(int descriptor, std::span<std::uint8_t> buffer,
                                     std::optional<console::TimePoint> deadline,
                                     int wakeDescriptor) {
    for (;;) {
        switch (waitUntilReadable(descriptor, deadline, wakeDescriptor)) {
            case Readiness::TimedOut:
                return {console::ReadOutcome::TimedOut, 0};
            case Readiness::Woken:
                return {console::ReadOutcome::Woken, 0};
            case Readiness::Broken:
                return {console::ReadOutcome::Ended, 0};
            case Readiness::Ready:
                break;
        }
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count > 0) {
            return {console::ReadOutcome::Bytes, static_cast<std::size_t>(count)};
        }
        if (count == 0) {
            return {console::ReadOutcome::Ended, 0};
        }
        // EAGAIN: a descriptor left non-blocking by someone else, or another
        // reader of the same terminal took the bytes first; wait again. So
        // after EINTR too: a read made again at once could block past the
        // deadline.
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return {console::ReadOutcome::Ended, 0};
        }
        if (deadlinePassed(deadline)) {
            return {console::ReadOutcome::TimedOut, 0};
        }
    }
}

WriteOutcome writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count =
            retryOnInterrupt([&] { return ::write(descriptor, bytes.data(), bytes.size()); });
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waitUntilWritable(descriptor);
            continue;
        }
        if (count < 0 && farEndVanished(errno)) {
            return WriteOutcome::Vanished;
        }
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Complete;
}

}  // namespace morrowg1::platform
