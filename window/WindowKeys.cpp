#include "window/WindowKeys.h"

namespace morrowg1::window {

// A poll that finds nothing waits until a key comes or the display has
// something to show, which on a still page is never.
std::optional<console::KeyString> WindowKeys::pollKey(console::Display& display) {
    if (!hasKey()) {
        waitForKeys(display.pollDeadline());
        display.pollEnded();
    }
    if (ended()) {
        return std::nullopt;
    }
    display.present();
    return hasKey() ? takeKey() : console::KeyString{};
}

void WindowKeys::discardWaiting() {
    window_.handleEvents(clock_.now(), clock_);
    window_.keyboard().discardWaiting();
}

}  // namespace morrowg1::window
