// Keys typed on the terminal: its bytes decoded into PC keys and queued.
#pragma once

#include "console/input/KeySource.h"
#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"

namespace morrowg1::console {

class TerminalKeys final : public KeySource {
  public:
    // With something shown, a poll that finds nothing waits as long as the
    // display allows; with nothing shown it only takes what is there.
    TerminalKeys(ByteInput& input, Clock& clock, bool somethingShown)
        : clock_(clock), keyboard_(input, clock), somethingShown_(somethingShown) {}

    std::optional<KeyString> pollKey(Display& display) override;
    Keyboard* keyboard() override { return &keyboard_; }

  private:
    Clock& clock_;
    Keyboard keyboard_;
    bool somethingShown_;
};

}  // namespace morrowg1::console
