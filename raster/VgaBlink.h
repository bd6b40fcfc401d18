// Blinking as the VGA's text mode does it: the 720 x 400 mode refreshes 70
// times a second and blinking glyphs change phase every 16 frames.
#pragma once

#include <chrono>

#include "console/interfaces/Clock.h"
#include "raster/PageRaster.h"

namespace morrowg1::raster {

// Half a blink cycle in pixels, slightly quicker than on a terminal,
// whose frames keep to a 60 Hz grid.
inline constexpr console::Duration kVgaBlinkHalfPeriod =
    std::chrono::duration_cast<console::Duration>(std::chrono::microseconds(1'000'000 * 16 / 70));

class VgaBlink {
  public:
    explicit VgaBlink(console::TimePoint epoch) : epoch_(epoch) {}

    BlinkPhase phaseAt(console::TimePoint time) const {
        return halvesBefore(time) % 2 == 0 ? BlinkPhase::shown : BlinkPhase::hidden;
    }

    console::TimePoint nextChangeAfter(console::TimePoint time) const {
        return epoch_ + (halvesBefore(time) + 1) * kVgaBlinkHalfPeriod;
    }

  private:
    long long halvesBefore(console::TimePoint time) const {
        return time < epoch_ ? 0 : (time - epoch_) / kVgaBlinkHalfPeriod;
    }

    console::TimePoint epoch_;
};

}  // namespace morrowg1::raster
