// A console that nobody watches: the page lives only in memory, nothing is
// paced, and a pause is only a sleep.
#pragma once

#include "console/display/Display.h"

namespace morrowg1::console {

class NoDisplay final : public Display {
  public:
    explicit NoDisplay(Clock& clock) : clock_(clock) {}

    void present() override {}
    std::optional<TimePoint> pollDeadline() override { return std::nullopt; }
    void pollEnded() override {}
    void pauseUntil(TimePoint until) override { clock_.sleepUntil(until); }
    void learnStartCursor() override {}
    void showCursorAt(CursorPlacement) override {}
    void handBack() override {}

    // PageListener
    void firstUse() override {}
    void bytesChanged(std::size_t, std::size_t) override {}
    void rowsScrolled(int, int) override {}
    void charactersPrinted(std::size_t) override {}

  private:
    Clock& clock_;
};

}  // namespace morrowg1::console
