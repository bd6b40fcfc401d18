// A window's key presses and typed text as the PC keys that pollKey
// reports, through the same table as the terminal's key sequences.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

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

// Each character typed is a key: its code page 437 code, or an empty key
// when code page 437 has no such character.
std::vector<console::KeyString> keysOfText(std::string_view utf8);

}  // namespace morrowg1::window
