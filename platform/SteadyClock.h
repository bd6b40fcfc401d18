// The real monotonic clock: wall-clock jumps never stretch or cut a wait.
#pragma once

#include "console/interfaces/Clock.h"

namespace morrowg1::console {

class SteadyClock final : public Clock {
  public:
    TimePoint now() const override;
    // Returns once the deadline has passed; a signal does not cut it short.
    void sleepUntil(TimePoint deadline) override;
};

}  // namespace morrowg1::console
