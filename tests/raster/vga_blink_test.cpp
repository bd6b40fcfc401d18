// The blink in pixels, to the microsecond: as on the VGA, whose 720 x 400
// mode refreshes 70 times a second, a phase lasts 16 of its frames.
#include <gtest/gtest.h>

#include <chrono>

#include "raster/VgaBlink.h"
#include "tests/support/CaseName.h"

namespace morrowg1::raster {
namespace {

using namespace std::chrono_literals;
using console::caseName;
using console::Duration;

// 16 / 70 s, to the microsecond.
constexpr Duration kHalfCycle = 228571us;

struct BlinkCase {
    const char* name;
    // From when the display started blinking.
    Duration after;
    BlinkPhase phase;
    Duration nextChange;
};

class VgaBlinkTest : public testing::TestWithParam<BlinkCase> {};

TEST_P(VgaBlinkTest, ChangesPhaseEverySixteenFramesOfSeventyHertz) {
    const BlinkCase& blinkCase = GetParam();
    const console::TimePoint epoch = console::TimePoint{} + 1h;
    const VgaBlink blink(epoch);
    EXPECT_EQ(blink.phaseAt(epoch + blinkCase.after), blinkCase.phase);
    EXPECT_EQ(blink.nextChangeAfter(epoch + blinkCase.after) - epoch, blinkCase.nextChange);
}

INSTANTIATE_TEST_SUITE_P(
    Times, VgaBlinkTest,
    testing::Values(
        BlinkCase{"AtTheStart", Duration::zero(), BlinkPhase::shown, kHalfCycle},
        BlinkCase{"JustBeforeTheFirstChange", kHalfCycle - 1us, BlinkPhase::shown, kHalfCycle},
        BlinkCase{"AtTheFirstChange", kHalfCycle, BlinkPhase::hidden, 2 * kHalfCycle},
        BlinkCase{"AtTheSecondChange", 2 * kHalfCycle, BlinkPhase::shown, 3 * kHalfCycle},
        BlinkCase{"LateInTheFourthPhase", 4 * kHalfCycle - 1us, BlinkPhase::hidden, 4 * kHalfCycle},
        // A moment before the start, as a clock read early gives it.
        BlinkCase{"BeforeTheStart", -1ms, BlinkPhase::shown, kHalfCycle}),
    caseName);

}  // namespace
}  // namespace morrowg1::raster
