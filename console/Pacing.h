// The console's pace on a terminal, so the intro looks on a fast machine as
// it did on the PC: polls and frames follow a 60 Hz grid, printed cells go at
// 4000 a second, and blinking cells change phase twice a second or so.
#pragma once

#include <cstddef>
#include <functional>

#include "console/interfaces/Clock.h"

namespace morrowg1::console {

class Pacing {
  public:
    using PresentFrame = std::function<void()>;

    explicit Pacing(Clock& clock);

    // The next frame of the grid: a poll that finds nothing waits for it.
    TimePoint pollDeadline();
    // A poll is over: its frame of the grid is used up, and the drawing that
    // follows is counted anew.
    void pollEnded();

    // Holds the drawing back to the PC's speed. Drawing longer than a frame
    // shows its progress frame by frame; shorter drawing, such as one prompt
    // frame, reaches the terminal whole at the next poll.
    void cellsPrinted(std::size_t count, const PresentFrame& presentFrame);
    // Lets drawing that ran ahead of the PC's speed catch up.
    void catchUp(const PresentFrame& presentFrame);
    // Sleeps until then, showing frames on the way.
    void sleepPresenting(TimePoint until, const PresentFrame& presentFrame);

    // A frame went to the terminal; the next one is due a frame later.
    void framePresented();
    bool blinkVisible() const;

  private:
    Clock& clock_;
    TimePoint epoch_;
    TimePoint nextTick_;
    TimePoint nextFrameAt_{};
    TimePoint drawingDoneAt_{};
    std::size_t cellsSincePoll_ = 0;
};

}  // namespace morrowg1::console
