// Keys typed in the window: its key events turned into PC keys and queued.
// Closing the window ends the input, and so the program.
#pragma once

#include "console/input/TypedKeys.h"
#include "window/SdlWindow.h"

namespace morrowg1::window {

class WindowKeys final : public console::TypedKeys {
  public:
    WindowKeys(SdlWindow& window, console::Clock& clock) : window_(window), clock_(clock) {}

    // KeySource
    std::optional<console::KeyString> pollKey(console::Display& display) override;

    // KeyQueue
    void waitForKeys(std::optional<console::TimePoint> until) override {
        window_.handleEvents(until, clock_);
    }
    bool hasKey() const override { return window_.keyboard().hasKey(); }
    console::KeyString takeKey() override { return window_.keyboard().takeKey(); }
    void discardWaiting() override;
    bool ended() const override { return window_.closed(); }

  private:
    SdlWindow& window_;
    console::Clock& clock_;
};

}  // namespace morrowg1::window
