// A browser's KeyboardEvent as the PC key that pollKey reports, through the
// same table as the terminal's key sequences and the window's key events.
#pragma once

#include <optional>
#include <string_view>

#include "console/keys/KeyString.h"

namespace morrowg1::web {

// What the page's script hands on of a KeyboardEvent.
struct BrowserKeyEvent {
    std::string_view key;   // KeyboardEvent.key: "a", "Enter", "ArrowUp", ...
    std::string_view code;  // KeyboardEvent.code: the key's place, "KeyA", "Digit1", ...
    bool numpad = false;    // location is DOM_KEY_LOCATION_NUMPAD
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altGraph = false;
};

// The PC key, an empty key where the PC has no code for it (a poll takes
// it and finds no key), or none for what is no key of the PC's keyboard
// buffer: a modifier alone, Pause, a multimedia key.
std::optional<console::KeyString> pcKeyOfBrowserKey(const BrowserKeyEvent& event);

}  // namespace morrowg1::web
