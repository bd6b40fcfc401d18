// The page's clock: performance.now(), and sleeps that suspend the module
// while the browser goes on.
#pragma once

#include "console/interfaces/Clock.h"

namespace morrowg1::web {

class BrowserClock final : public console::Clock {
  public:
    console::TimePoint now() const override;
    void sleepUntil(console::TimePoint deadline) override;
};

// The page's milliseconds for a time of the clock, and back.
double pageMilliseconds(console::TimePoint time);

}  // namespace morrowg1::web
