// Keys typed on the page, and taps: the page's key events turned into PC
// keys and queued. A page's keys never end.
#pragma once

#include <deque>

#include "console/input/TypedKeys.h"

namespace morrowg1::web {

class BrowserKeys final : public console::TypedKeys {
  public:
    // KeySource
    std::optional<console::KeyString> pollKey(console::Display& display) override;

    // KeyQueue
    void waitForKeys(std::optional<console::TimePoint> until) override;
    bool hasKey() const override { return !keys_.empty(); }
    console::KeyString takeKey() override;
    void discardWaiting() override;
    bool ended() const override { return false; }

  private:
    void takeKeyEvents();

    std::deque<console::KeyString> keys_;
};

}  // namespace morrowg1::web
