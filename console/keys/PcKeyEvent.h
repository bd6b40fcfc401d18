// A key as a keyboard reports it, with the modifiers held, turned into what
// pollKey reports: one table for every source of keys, the terminal's byte
// sequences and a window's key events alike.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keys/KeyString.h"
#include "console/keys/PcScanCodes.h"

namespace morrowg1::console {

// The characters of the main block's keys that type control codes.
inline constexpr std::uint8_t kEnterCharacter = 13;
inline constexpr std::uint8_t kTabCharacter = 9;
inline constexpr std::uint8_t kEscapeCharacter = 27;
inline constexpr std::uint8_t kBackspaceCharacter = 8;
// The first code past the printable ASCII characters.
inline constexpr std::uint8_t kDeleteCharacter = 0x7F;

struct KeyEvent {
    enum class Kind : std::uint8_t {
        // F1-F12 and the editing keys.
        Named,
        ShiftTab,
        // A key of the main block with its character (Enter 13, Tab 9, Esc
        // 27, Backspace 8 included): Ctrl and Alt give the PC's codes for it.
        MainCharacter,
        // A keypad key's character: the PC gives no code for it with Ctrl or Alt.
        KeypadCharacter,
    };
    Kind kind = Kind::Named;
    PcKey key = PcKey::F1;
    std::uint8_t character = 0;
    KeyModifiers modifiers;
};

constexpr KeyEvent namedKey(PcKey key, KeyModifiers modifiers = {}) {
    return KeyEvent{.kind = KeyEvent::Kind::Named, .key = key, .modifiers = modifiers};
}

constexpr KeyEvent shiftTab(KeyModifiers modifiers = {}) {
    return KeyEvent{.kind = KeyEvent::Kind::ShiftTab, .modifiers = modifiers};
}

constexpr KeyEvent mainCharacter(std::uint8_t character, KeyModifiers modifiers = {}) {
    return KeyEvent{
        .kind = KeyEvent::Kind::MainCharacter, .character = character, .modifiers = modifiers};
}

constexpr KeyEvent keypadCharacter(std::uint8_t character, KeyModifiers modifiers = {}) {
    return KeyEvent{
        .kind = KeyEvent::Kind::KeypadCharacter, .character = character, .modifiers = modifiers};
}

// The KeyString of the key, or none when the PC has no code for it.
std::optional<KeyString> pcKeyOf(const KeyEvent& event);

}  // namespace morrowg1::console
