// A system call cut short by a signal (EINTR) is made again: the handler has
// run, and nothing asked for the call to end. Async-signal-safe, so the
// signal handlers use it too. A call whose wait must shrink after each
// interruption, or that must return so that a signal is seen, keeps its own
// loop.
#pragma once

#include <cerrno>

namespace morrowg1::platform {

// The call's own result: anything but a failure with EINTR.
template <typename SystemCall>
auto retryOnInterrupt(SystemCall call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

}  // namespace morrowg1::platform
