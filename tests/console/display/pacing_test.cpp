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

// ---- The grid, the schedule and the wakes, to the microsecond ----

constexpr Duration kFrame = std::chrono::duration_cast<Duration>(microseconds(16667));

struct GridCase {
    const char* name;
    // How long after its frame was due the poll comes.
    Duration late;
    // Its frame and the one after it, from when the grid started.
    Duration frame;
    Duration nextFrame;
};

class PacingGridTest : public ::testing::TestWithParam<GridCase> {};

// A poll a little late keeps to the grid, so frames stay a sixtieth of a
// second apart; after a stall the grid starts again from the poll, and the
// frames after it are not rushed to make up for it.
TEST_P(PacingGridTest, APollLessThanAFrameLateKeepsTheGridAndAStallSlipsIt) {
    const GridCase& gridCase = GetParam();
    FakeClock clock;
    Pacing pacing(clock);
    const TimePoint start = clock.now();
    clock.advance(gridCase.late);
    EXPECT_EQ(pacing.nextFrame() - start, gridCase.frame);
    pacing.pollEnded();
    EXPECT_EQ(pacing.nextFrame() - start, gridCase.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Polls, PacingGridTest,
    ::testing::Values(GridCase{"OnTime", Duration::zero(), Duration::zero(), kFrame},
                      GridCase{"LateByAFewMilliseconds", milliseconds(5), Duration::zero(), kFrame},
                      GridCase{"LateByAFrame", kFrame, Duration::zero(), kFrame},
                      GridCase{"StalledForThreeFrames", milliseconds(50), milliseconds(50),
                               milliseconds(50) + kFrame}),
    caseName);

struct ScheduleCase {
    const char* name;
    // Between the end of one drawing and the start of the next.
    Duration pause;
    // What the next drawing, 400 cells, then takes.
    Duration drawing;
};

class PacingScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

// Drawing that comes back within a frame, the time a display may take to
// show one, keeps its schedule: the pause is taken out of its time. After a
// longer pause it starts anew, and takes its whole time.
TEST_P(PacingScheduleTest, DrawingKeepsItsScheduleOnlyAcrossPausesShorterThanAFrame) {
    FakeClock clock;
    Pacing pacing(clock);
    const auto present = [] {};
    for (int cell = 0; cell < 100; ++cell) {
        pacing.cellsPrinted(1, present);
    }
    pacing.catchUp(present);
    clock.advance(GetParam().pause);
    const TimePoint start = clock.now();
    for (int cell = 0; cell < 400; ++cell) {
        pacing.cellsPrinted(1, present);
    }
    pacing.catchUp(present);
    EXPECT_EQ(clock.now() - start, GetParam().drawing);
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, PacingScheduleTest,
    ::testing::Values(ScheduleCase{"None", Duration::zero(), milliseconds(100)},
                      ScheduleCase{"TenMilliseconds", milliseconds(10), milliseconds(90)},
                      ScheduleCase{"JustUnderAFrame", kFrame - microseconds(1),
                                   milliseconds(100) - kFrame + microseconds(1)},
                      ScheduleCase{"AFrame", kFrame, milliseconds(100)},
                      ScheduleCase{"TwoFrames", 2 * kFrame, milliseconds(100)},
                      // After a wait for a key: not hurried to make up for it.
                      ScheduleCase{"FiveSeconds", std::chrono::seconds(5), milliseconds(100)}),
    caseName);

struct SleepCase {
    const char* name;
    Duration until;
    // Every sleep, each followed by a frame.
    std::vector<Duration> sleeps;
};

class PacingSleepTest : public ::testing::TestWithParam<SleepCase> {};

// One wake a frame; a last stretch under half a frame is slept with the
// frame before it, one of half a frame or more on its own.
TEST_P(PacingSleepTest, WakesOnceAFrameAndFoldsAShortLastStretchIntoTheFrameBefore) {
    const SleepCase& sleepCase = GetParam();
    FakeClock clock;
    Pacing pacing(clock);
    std::vector<Duration> framesAt;
    const TimePoint start = clock.now();
    pacing.sleepPresenting(start + sleepCase.until,
                           [&] { framesAt.push_back(clock.now() - start); });
    EXPECT_EQ(clock.sleeps, sleepCase.sleeps);
    std::vector<Duration> expectedFrames;
    Duration slept = Duration::zero();
    for (const Duration sleep : sleepCase.sleeps) {
        slept += sleep;
        expectedFrames.push_back(slept);
    }
    EXPECT_EQ(framesAt, expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Sleeps, PacingSleepTest,
    ::testing::Values(
        SleepCase{"UnderAFrame", milliseconds(10), {milliseconds(10)}},
        SleepCase{"AFrame", kFrame, {kFrame}},
        SleepCase{"AFrameAndAThird", kFrame + kFrame / 3, {kFrame + kFrame / 3}},
        SleepCase{"AFrameAndAHalf", kFrame + kFrame / 2, {kFrame, kFrame / 2}},
        SleepCase{"AFrameAndTwoThirds", kFrame + 2 * (kFrame / 3), {kFrame, 2 * (kFrame / 3)}},
        SleepCase{"ThreeFrames", 3 * kFrame, {kFrame, kFrame, kFrame}}),
    caseName);

}  // namespace
}  // namespace morrowg1::console
