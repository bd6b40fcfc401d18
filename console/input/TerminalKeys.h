// Keys typed on the terminal: its bytes decoded into PC keys and queued.
#pragma once

#include "console/input/TypedKeys.h"
#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"
#include "console/keys/Keyboard.h"

namespace morrowg1::console {

class TerminalKeys final : public TypedKeys {
  public:
    // With something shown, a poll that finds nothing waits as long as the
    // display allows; with nothing shown it only takes what is there.
    TerminalKeys(ByteInput& input, Clock& clock, bool somethingShown)
        : clock_(clock), keyboard_(input, clock), somethingShown_(somethingShown) {}

    std::optional<KeyString> pollKey(Display& display) override;

    // KeyQueue
    void waitForKeys(std::optional<TimePoint> until) override { keyboard_.waitForKeys(until); }
    bool hasKey() const override { return keyboard_.hasKey(); }
    KeyString takeKey() override { return keyboard_.takeKey(); }
    void discardWaiting() override { keyboard_.discardWaiting(); }
    bool ended() const override { return keyboard_.ended(); }

    // The terminal's answers to its display's queries arrive among the keys.
    Keyboard& keyboard() { return keyboard_; }

  private:
    Clock& clock_;
    Keyboard keyboard_;
    bool somethingShown_;
};

}  // namespace morrowg1::console
