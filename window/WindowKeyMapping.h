// A window's key presses as the PC keys that pollKey reports (the text
// typed is decoded as the terminal's is), through the same table as the
// terminal's key sequences.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>

#include "console/keys/KeyString.h"

namespace morrowg1::window {

struct KeyPressMeaning {
    enum class Kind : std::uint8_t {
        // A PC key, or an empty key where the PC has no code for it: a
        // poll takes it and finds no key.
        Key,
        // A key that types a character: the window's text event that
        // follows carries it, in the keyboard's own layout.
        CharacterFollows,
        // No key of the PC's keyboard buffer: a modifier alone, Pause,
        // Ctrl+Break, a multimedia key.
        Nothing,
    };
    Kind kind = Kind::Nothing;
    console::KeyString key;

    friend bool operator==(const KeyPressMeaning&, const KeyPressMeaning&) = default;
};

// The key and the modifiers held (SDL_Keymod bits) when it went down.
KeyPressMeaning meaningOfKeyPress(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace morrowg1::window
