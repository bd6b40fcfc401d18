/*
 * Keeps a queue of PC keys, filled from the page's key events whenever a wait ends or the queue is
 * to be emptied. Events are translated as they are taken, so the queue holds only finished keys,
 * in the order they came.
 */
#include "web/BrowserKeys.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "web/BrowserClock.h"
#include "web/BrowserImports.h"
#include "web/BrowserKeyMapping.h"

namespace morrowg1::web {

namespace {

constexpr int kByteBits = 8;
constexpr std::int32_t kByteMask = 0xFF;
constexpr std::size_t kKeyEventCapacity = 128;

}  // namespace

// A poll that finds nothing waits until a key comes or the display has
// something to show, which on a still page is never.
std::optional<console::KeyString> BrowserKeys::pollKey(console::Display& display) {
    if (!hasKey()) {
        waitForKeys(display.pollDeadline());
        display.pollEnded();
    }
    // Runs on every poll, even when a key was already waiting, so a quick typist doesn't hold up
    // the display.
    display.present();
    return hasKey() ? takeKey() : console::KeyString{};
}

void BrowserKeys::waitForKeys(std::optional<console::TimePoint> until) {
    morrowg1_waitForKeys(until ? pageMilliseconds(*until) : -1.0);
    takeKeyEvents();
}

console::KeyString BrowserKeys::takeKey() {
    console::KeyString key = keys_.front();
    keys_.pop_front();
    return key;
}

void BrowserKeys::discardWaiting() {
    // Fetches what the page still holds first; otherwise those events would turn up after the
    // discard.
    takeKeyEvents();
    keys_.clear();
}

void BrowserKeys::takeKeyEvents() {
    std::array<char, kKeyEventCapacity> buffer{};
    for (std::int32_t taken = morrowg1_takeKeyEvent(buffer.data(), buffer.size()); taken >= 0;
         taken = morrowg1_takeKeyEvent(buffer.data(), buffer.size())) {
        // Shift+A arrives as 0x010401: key length 1, code length 4, flags 1.
        const auto keyLength = static_cast<std::size_t>(taken & kByteMask);
        const auto codeLength = static_cast<std::size_t>((taken >> kByteBits) & kByteMask);
        const auto flags = static_cast<std::uint8_t>((taken >> (2 * kByteBits)) & kByteMask);
        // The views point into the buffer, which the next event overwrites, so the event is
        // translated before the loop goes on.
        const BrowserKeyEvent event{
            .key = std::string_view(buffer.data(), keyLength),
            .code = std::string_view(buffer.data() + keyLength, codeLength),
            .numpad = (flags & kNumpadFlag) != 0,
            .shift = (flags & kShiftFlag) != 0,
            .ctrl = (flags & kCtrlFlag) != 0,
            .alt = (flags & kAltFlag) != 0,
            .altGraph = (flags & kAltGraphFlag) != 0,
        };
        if (auto key = pcKeyOfBrowserKey(event)) {
            keys_.push_back(std::move(*key));
        }
    }
}

}  // namespace morrowg1::web
