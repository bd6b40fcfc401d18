// The real monotonic clock: wall-clock jumps never stretch or cut a wait.
#pragma once

#include "console/interfaces/Clock.h"

namespace morrowg1::platform {

class SteadyClock final : public console::Clock {
  public:
    console::TimePoint now() const override;
    // Returns once the deadline has passed; a signal does not cut it short.
    void sleepUntil(console::TimePoint deadline) override;
};

}  // namespace morrowg1::platform
