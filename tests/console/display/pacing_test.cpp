// The pace of drawing whatever a display takes to show a frame: a wipe lasts
// as long and its frames come as often on a slow display as on a fast one.
#include "console/display/Pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/FakePlatform.h"

namespace morrowg1::console {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

struct DisplayCase {
    const char* name;
    // What showing one frame takes.
    microseconds frameCost;
};

class PacingOnADisplayTest : public ::testing::TestWithParam<DisplayCase> {};

// 2000 cells, one print each, as the full-screen wipe prints them.
TEST_P(PacingOnADisplayTest, AWipeLastsHalfASecondWithAFrameEverySixtiethOfASecond) {
    FakeClock clock;
    Pacing pacing(clock);
    std::vector<TimePoint> frames;
    const auto present = [&] {
        frames.push_back(clock.now());
        clock.advance(GetParam().frameCost);
    };
    const TimePoint start = clock.now();
    for (int cell = 0; cell < kCellCount; ++cell) {
        pacing.cellsPrinted(1, present);
    }
    pacing.catchUp(present);
    const auto elapsed = clock.now() - start;
    EXPECT_GE(elapsed, milliseconds(495));
    EXPECT_LE(elapsed, milliseconds(505) + GetParam().frameCost);
    ASSERT_GE(frames.size(), 29U);
    for (std::size_t frame = 1; frame + 1 < frames.size(); ++frame) {
        const auto gap = frames[frame] - frames[frame - 1];
        EXPECT_GE(gap, microseconds(16500)) << "frame " << frame;
        EXPECT_LE(gap, microseconds(16800)) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, PacingOnADisplayTest,
                         ::testing::Values(DisplayCase{"Instant", microseconds(0)},
                                           DisplayCase{"Terminal", microseconds(200)},
                                           DisplayCase{"Window", microseconds(3000)},
                                           DisplayCase{"SlowWindow", microseconds(10000)}),
                         caseName);

// Drawing that starts after a wait for a key starts its pace anew: it does
// not rush to make up for the wait.
TEST(PacingAfterAWaitTest, DrawingAfterALongPauseIsNotHurried) {
    FakeClock clock;
    Pacing pacing(clock);
    const auto present = [] {};
    for (int cell = 0; cell < 100; ++cell) {
        pacing.cellsPrinted(1, present);
    }
    pacing.catchUp(present);
    clock.advance(std::chrono::seconds(5));
    const TimePoint start = clock.now();
    for (int cell = 0; cell < 400; ++cell) {
        pacing.cellsPrinted(1, present);
    }
    pacing.catchUp(present);
    EXPECT_GE(clock.now() - start, milliseconds(99));
}

}  // namespace
}  // namespace morrowg1::console
