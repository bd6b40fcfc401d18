#include "console/display/Pacing.h"

#include <algorithm>
#include <chrono>

namespace morrowg1::console {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The prompt sweeps its 51 steps in about 0.85 s whatever the machine's speed.
constexpr Duration kFramePeriod = duration_cast<Duration>(microseconds(16667));
// A full-screen wipe of 2000 cells is seen to sweep the screen in half a
// second.
constexpr Duration kCellTime = duration_cast<Duration>(microseconds(250));
// Half a blink cycle on a terminal: 16 frames of the 60 Hz grid the
// terminal's frames keep to. The window blinks at the VGA's own rate.
constexpr Duration kTerminalBlinkHalfPeriod = duration_cast<Duration>(milliseconds(267));

// One wake a frame; a last stretch shorter than half a frame is slept with
// the frame before it rather than on its own.
TimePoint nextWake(TimePoint now, TimePoint until) {
    const TimePoint frameLater = now + kFramePeriod;
    return until - frameLater < kFramePeriod / 2 ? until : frameLater;
}

}  // namespace

Pacing::Pacing(Clock& clock) : clock_(clock), epoch_(clock.now()), nextTick_(epoch_) {}

TimePoint Pacing::nextFrame() {
    // After a stall, slip the grid rather than rush frames to catch up.
    const TimePoint now = clock_.now();
    if (now - nextTick_ > kFramePeriod) {
        nextTick_ = now;
    }
    return nextTick_;
}

void Pacing::pollEnded() {
    if (clock_.now() >= nextTick_) {
        nextTick_ += kFramePeriod;
    }
}

TimePoint Pacing::nextBlinkChange() const {
    const auto phasesPassed = (clock_.now() - epoch_) / kTerminalBlinkHalfPeriod;
    return epoch_ + (phasesPassed + 1) * kTerminalBlinkHalfPeriod;
}

void Pacing::cellsPrinted(std::size_t count, const PresentFrame& presentFrame) {
    const TimePoint now = clock_.now();
    // Drawing behind by less than a frame, the time the last frame took to
    // show, keeps its schedule, so a display slow to show a frame does not
    // slow the wipes; after a longer pause (a wait for a key) it starts anew.
    const TimePoint scheduled = now - drawingDoneAt_ < kFramePeriod ? drawingDoneAt_ : now;
    drawingDoneAt_ = scheduled + kCellTime * static_cast<int>(count);
    // Frames a frame apart from the last one shown, not from when showing
    // it ended.
    const TimePoint frameStart = now - lastWake_ < kFramePeriod ? lastWake_ : now;
    if (drawingDoneAt_ - frameStart >= kFramePeriod) {
        sleepPresenting(drawingDoneAt_, presentFrame);
    }
}

void Pacing::catchUp(const PresentFrame& presentFrame) {
    sleepPresenting(drawingDoneAt_, presentFrame);
}

// The wakes keep a frame apart however long a frame takes to show; after a
// stall the next frame is shown at once.
void Pacing::sleepPresenting(TimePoint until, const PresentFrame& presentFrame) {
    TimePoint wake = clock_.now();
    for (TimePoint now = wake; now < until; now = clock_.now()) {
        wake = nextWake(std::max(wake, now - kFramePeriod), until);
        clock_.sleepUntil(wake);
        lastWake_ = wake;
        presentFrame();
    }
}

bool Pacing::blinkVisible() const {
    return ((clock_.now() - epoch_) / kTerminalBlinkHalfPeriod) % 2 == 0;
}

}  // namespace morrowg1::console
