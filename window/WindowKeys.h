// Keys typed in the window: its key events turned into PC keys and queued.
// Closing the window ends the input, and so the program.
#pragma once

#include "console/input/KeySource.h"
#include "console/keys/KeyQueue.h"
#include "window/SdlWindow.h"

namespace morrowg1::window {

class WindowKeys final : public console::KeySource, public console::KeyQueue {
  public:
    WindowKeys(SdlWindow& window, console::Clock& clock) : window_(window), clock_(clock) {}

    // KeySource
    std::optional<console::KeyString> pollKey(console::Display& display) override;
    // The window's keys are no terminal's bytes.
    console::Keyboard* keyboard() override { return nullptr; }
    console::KeyQueue* typedKeys() override { return this; }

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
