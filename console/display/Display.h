// Where the console shows its page: a terminal, or nowhere at all. Chosen
// once when the console starts, so nothing after that asks which. Nothing
// here is the terminal's, so a window can be one too.
#pragma once

#include <optional>

#include "console/interfaces/Clock.h"
#include "console/page/CursorPlacement.h"
#include "console/page/PageListener.h"

namespace morrowg1::console {

class Display : public PageListener {
  public:
    // Brings what is shown up to date with the page.
    virtual void present() = 0;

    // Until when a poll that finds nothing may wait: the next frame when
    // something shown has changed, the next blink phase when cells blink.
    // None when nothing shown can change before a key comes (or a resize or
    // a signal wakes the wait), and where nothing is shown at all.
    virtual std::optional<TimePoint> pollDeadline() = 0;
    virtual void pollEnded() = 0;
    // Sleeps until then, showing frames on the way.
    virtual void pauseUntil(TimePoint until) = 0;

    // Learns where the cursor stood before the program, the first time only.
    virtual void learnStartCursor() = 0;
    // From now on the cursor shows here: where the error report left it.
    virtual void showCursorAt(CursorPlacement cursor) = 0;

    // Shows the last frame and puts the terminal's own modes back.
    virtual void handBack() = 0;
};

}  // namespace morrowg1::console
