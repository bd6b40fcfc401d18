#include "platform/SteadyClock.h"

#include <thread>

namespace morrowg1::platform {

console::TimePoint SteadyClock::now() const {
    return std::chrono::steady_clock::now();
}

void SteadyClock::sleepUntil(console::TimePoint deadline) {
    // sleep_until resumes after EINTR; the loop guards against a library
    // that returns early all the same.
    while (now() < deadline) {
        std::this_thread::sleep_until(deadline);
    }
}

}  // namespace morrowg1::platform
