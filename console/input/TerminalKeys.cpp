#include "console/input/TerminalKeys.h"

namespace morrowg1::console {

std::optional<KeyString> TerminalKeys::pollKey(Display& display) {
    if (!keyboard_.hasKey()) {
        // With a display, a poll that finds nothing sleeps until a key
        // arrives or the display has something to show, which on a still
        // page is never; without one it only takes what is there.
        keyboard_.waitForKeys(somethingShown_ ? display.pollDeadline() : clock_.now());
        display.pollEnded();
    }
    if (keyboard_.ended() && !keyboard_.hasKey()) {
        return std::nullopt;
    }
    display.present();
    return keyboard_.hasKey() ? keyboard_.takeKey() : KeyString{};
}

}  // namespace morrowg1::console
