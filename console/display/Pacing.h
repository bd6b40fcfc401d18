// The console's pace on a terminal, so the intro looks on a fast machine as
// it did on the PC: polls and frames follow a 60 Hz grid, printed cells go at
// 4000 a second, and blinking cells change phase twice a second or so. The
// program wakes only when a frame is due: drawing runs a frame's worth of
// cells ahead, then sleeps until the PC would have finished it.
#pragma once

#include <cstddef>
#include <functional>

#include "console/interfaces/Clock.h"

namespace morrowg1::console {

// Drawing may pause for a poll or two and go on: the prompt's sweep dwells
// at each end for polls that change nothing. A display still for longer
// than this stops waking for frames and waits for a key.
inline constexpr int kStillPollsOnTheGrid = 3;

class Pacing {
  public:
    using PresentFrame = std::function<void()>;

    explicit Pacing(Clock& clock);

    // The next frame of the grid: a poll after drawing waits for it.
    TimePoint nextFrame();
    // A poll is over: its frame of the grid is used up.
    void pollEnded();
    // When blinking cells next change phase.
    TimePoint nextBlinkChange() const;

    // Holds the drawing back to the PC's speed. Drawing less than a frame
    // ahead goes on at once and reaches the terminal with the next frame;
    // a frame's worth ahead, it sleeps until that frame is due and shows it.
    void cellsPrinted(std::size_t count, const PresentFrame& presentFrame);
    // Lets drawing that ran ahead of the PC's speed catch up.
    void catchUp(const PresentFrame& presentFrame);
    // Sleeps until then, waking once a frame to show it.
    void sleepPresenting(TimePoint until, const PresentFrame& presentFrame);

    bool blinkVisible() const;

  private:
    Clock& clock_;
    TimePoint epoch_;
    TimePoint nextTick_;
    TimePoint drawingDoneAt_{};
    TimePoint lastWake_{};
};

}  // namespace morrowg1::console
