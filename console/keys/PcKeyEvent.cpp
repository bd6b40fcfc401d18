/*
 * Maps a key event with its modifiers to the string pollKey reports. Named keys go through the
 * scan code table and become two bytes, while characters go through the Alt or Ctrl tables or
 * stand for themselves. An empty optional means that the PC has no code for the combination.
 */
#include "console/keys/PcKeyEvent.h"

namespace morrowg1::console {

namespace {

// Ctrl with 2 (or @, the same key) is the one main-block key whose code is
// a scan code; the others give a control character or nothing.
std::optional<KeyString> mainCharacterKey(std::uint8_t character, KeyModifiers modifiers) {
    if (modifiers.alt) {
        if (modifiers.ctrl) {
            return std::nullopt;
        }
        // Alt+E gives row start 16 plus position 2, so scan code 18.
        const std::optional<std::uint8_t> scanCode = altCharacterScanCode(character);
        return scanCode ? std::optional(extendedKey(*scanCode)) : std::nullopt;
    }
    if (modifiers.ctrl) {
        // This must come before the table lookup, which has no entry for '2' or '@' and would
        // report no key.
        if (character == '2' || character == '@') {
            return extendedKey(kCtrlTwoScanCode);
        }
        const std::optional<std::uint8_t> code = controlCharacterOf(character);
        return code ? std::optional(characterKey(*code)) : std::nullopt;
    }
    // Shift needs no handling here, as the character passes through unchanged.
    return characterKey(character);
}

}  // namespace

std::optional<KeyString> pcKeyOf(const KeyEvent& event) {
    switch (event.kind) {
        case KeyEvent::Kind::Named: {
            const std::optional<std::uint8_t> scanCode = scanCodeOf(event.key, event.modifiers);
            return scanCode ? std::optional(extendedKey(*scanCode)) : std::nullopt;
        }
        case KeyEvent::Kind::ShiftTab:
            if (event.modifiers.ctrl || event.modifiers.alt) {
                return std::nullopt;
            }
            return extendedKey(kShiftTabScanCode);
        case KeyEvent::Kind::MainCharacter:
            return mainCharacterKey(event.character, event.modifiers);
        case KeyEvent::Kind::KeypadCharacter:
            if (event.modifiers.ctrl || event.modifiers.alt) {
                return std::nullopt;
            }
            return characterKey(event.character);
    }
    return std::nullopt;
}

}  // namespace morrowg1::console
