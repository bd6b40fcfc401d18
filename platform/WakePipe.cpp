/*
 * Creates the pipe and gives both of its sides: a one-byte write for signal handlers and a drain
 * for the waiting code, whose loop ends because reading an empty non-blocking pipe fails instead
 * of waiting.
 */
#include "platform/WakePipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/RetryOnInterrupt.h"

namespace morrowg1::platform {

WakePipe::WakePipe() {
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) == 0) {
        readEnd_ = console::FileDescriptor(ends[0]);
        writeEnd_ = console::FileDescriptor(ends[1]);
    }
}

void wakeFromSignal(int writeEnd) {
    if (writeEnd < 0) {
        return;
    }
    // The interrupted code may be about to read errno.
    const int savedErrno = errno;
    constexpr char kWake = 'w';
    retryOnInterrupt([&] { return ::write(writeEnd, &kWake, 1); });
    errno = savedErrno;
}

void emptyWakePipe(int readEnd) {
    std::array<char, 64> buffer{};
    while (retryOnInterrupt([&] { return ::read(readEnd, buffer.data(), buffer.size()); }) > 0) {
    }
}

}  // namespace morrowg1::platform
