// Keys typed on the terminal: its bytes decoded into PC keys and queued.
#pragma once

#include "console/KeySource.h"
#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"

namespace morrowg1::console {

class TerminalKeys final : public KeySource {
  public:
    TerminalKeys(ByteInput& input, Clock& clock) : clock_(clock), keyboard_(input, clock) {}

    std::optional<KeyString> pollKey(Display& display) override;
    Keyboard* keyboard() override { return &keyboard_; }

  private:
    Clock& clock_;
    Keyboard keyboard_;
};

}  // namespace morrowg1::console
