// Time as the console sees it: the real monotonic clock in the program, a
// hand-driven one in tests.
#pragma once

#include <chrono>

namespace morrowg1::console {

using TimePoint = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

class Clock {
  public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    virtual void sleepUntil(TimePoint deadline) = 0;
};

}  // namespace morrowg1::console
