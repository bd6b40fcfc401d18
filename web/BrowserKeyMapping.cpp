/*
 * Sorts a browser's key event into one of a few kinds (keypad, named, control or character key)
 * and looks up its PC code in the console's key tables. Two kinds of nothing are kept apart
 * throughout: no value means the event is no PC key at all, while an empty key means a real key
 * without a code. The kinds are tried in a fixed order, since the keypad shares its names and
 * characters with the main keys.
 */
#include "web/BrowserKeyMapping.h"

#include <array>
#include <cstdint>
#include <vector>

#include "console/keys/KeyDecoder.h"
#include "console/keys/PcKeyEvent.h"

namespace morrowg1::web {

namespace {

using console::KeyModifiers;
using console::KeyString;
using console::PcKey;

struct NamedBrowserKey {
    std::string_view key;
    PcKey pcKey;
};

constexpr std::array<NamedBrowserKey, 22> kNamedKeys = {{
    {"F1", PcKey::F1},
    {"F2", PcKey::F2},
    {"F3", PcKey::F3},
    {"F4", PcKey::F4},
    {"F5", PcKey::F5},
    {"F6", PcKey::F6},
    {"F7", PcKey::F7},
    {"F8", PcKey::F8},
    {"F9", PcKey::F9},
    {"F10", PcKey::F10},
    {"F11", PcKey::F11},
    {"F12", PcKey::F12},
    {"Home", PcKey::Home},
    {"ArrowUp", PcKey::Up},
    {"PageUp", PcKey::PageUp},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"End", PcKey::End},
    {"ArrowDown", PcKey::Down},
    {"PageDown", PcKey::PageDown},
    {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},
}};

// AltGr has no place among these modifiers; characterKey deals with it before they are used.
KeyModifiers modifiersOf(const BrowserKeyEvent& event) {
    return KeyModifiers{.shift = event.shift, .ctrl = event.ctrl, .alt = event.alt};
}

// A combination without a PC code becomes an empty key here, not a missing one.
KeyString pcKey(const console::KeyEvent& event) {
    return console::pcKeyOf(event).value_or(KeyString{});
}

std::optional<PcKey> namedKey(std::string_view key) {
    for (const NamedBrowserKey& entry : kNamedKeys) {
        if (entry.key == key) {
            return entry.pcKey;
        }
    }
    return std::nullopt;
}

// One character, in UTF-8.
bool isOneCharacter(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    const auto lead = static_cast<std::uint8_t>(key.front());
    // The first byte tells the length: "é" starts with 0xC3 and needs 2 bytes. "F1" has 2 bytes
    // but a first byte that allows only 1, so it is a name.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return key.size() == length;
}

// Text that doesn't come out as exactly one PC key gives an empty key.
KeyString characterOf(std::string_view utf8) {
    const std::vector<KeyString> keys = console::keysOfText(utf8);
    return keys.size() == 1 ? keys.front() : KeyString{};
}

// With Ctrl or Alt the PC's code comes from the key's unshifted character,
// as the key's place on a US keyboard gives it.
std::optional<std::uint8_t> unshiftedCharacter(const BrowserKeyEvent& event) {
    const std::string_view code = event.code;
    if (code.size() == 4 && code.starts_with("Key")) {
        // "KeyQ" gives 'q', whatever Shift or the layout made of the key.
        return static_cast<std::uint8_t>(code.back() - 'A' + 'a');
    }
    if (code.size() == 6 && code.starts_with("Digit")) {
        // "Digit1" gives '1' even where Shift made the key "!".
        return static_cast<std::uint8_t>(code.back());
    }
    // For other places the typed character stands in, if it is printable ASCII.
    if (event.key.size() == 1) {
        const auto character = static_cast<std::uint8_t>(event.key.front());
        if (character >= ' ' && character < console::kDeleteCharacter) {
            return character;
        }
    }
    return std::nullopt;
}

// The browser has applied Num Lock and Shift already: the key is a digit
// or an editing key.
KeyString keypadKey(const BrowserKeyEvent& event) {
    const KeyModifiers modifiers = modifiersOf(event);
    if (event.key == "Enter") {
        return pcKey(console::mainCharacter(console::kEnterCharacter, modifiers));
    }
    // Shift is left out, as it has already helped to decide between digit and editing key.
    if (const auto editing = namedKey(event.key)) {
        return pcKey(
            console::namedKey(*editing, KeyModifiers{.ctrl = event.ctrl, .alt = event.alt}));
    }
    // Has to come before the plain case below, which would lose Ctrl and Alt.
    if (event.key.size() == 1 && (event.ctrl || event.alt)) {
        return pcKey(
            console::keypadCharacter(static_cast<std::uint8_t>(event.key.front()), modifiers));
    }
    if (event.key.size() == 1) {
        return characterOf(event.key);
    }
    // Keypad 5 without Num Lock ("Clear") has no code of its own.
    return KeyString{};
}

// No value here means the event is none of these four keys, and the caller goes on to try it as a
// character.
std::optional<KeyString> controlKey(const BrowserKeyEvent& event) {
    const KeyModifiers modifiers = modifiersOf(event);
    if (event.key == "Enter") {
        return pcKey(console::mainCharacter(console::kEnterCharacter, modifiers));
    }
    if (event.key == "Escape") {
        return pcKey(console::mainCharacter(console::kEscapeCharacter, modifiers));
    }
    if (event.key == "Backspace") {
        return pcKey(console::mainCharacter(console::kBackspaceCharacter, modifiers));
    }
    if (event.key == "Tab") {
        return event.shift ? pcKey(console::shiftTab(modifiers))
                           : pcKey(console::mainCharacter(console::kTabCharacter, modifiers));
    }
    return std::nullopt;
}

KeyString characterKey(const BrowserKeyEvent& event) {
    // AltGr types characters of its own on many layouts.
    if (event.altGraph || (!event.ctrl && !event.alt)) {
        // AltGr goes first, so its character is kept even when the event has Ctrl or Alt set as
        // well.
        return characterOf(event.key);
    }
    if (const auto character = unshiftedCharacter(event)) {
        return pcKey(console::mainCharacter(*character, modifiersOf(event)));
    }
    return KeyString{};
}

}  // namespace

std::optional<KeyString> pcKeyOfBrowserKey(const BrowserKeyEvent& event) {
    if (event.key == "PrintScreen") {
        if (event.ctrl && !event.alt) {
            return console::extendedKey(console::kCtrlPrintScreenScanCode);
        }
        return std::nullopt;
    }
    // Catches keypad names such as "NumLock", which keypadKey would turn into an empty key instead
    // of none.
    if (event.numpad && !namedKey(event.key) && event.key.size() > 1 && event.key != "Enter" &&
        event.key != "Clear") {
        return std::nullopt;
    }
    if (event.numpad) {
        return keypadKey(event);
    }
    // Names are tried before characters, though none of them could pass as a single character.
    if (const auto named = namedKey(event.key)) {
        return pcKey(console::namedKey(*named, modifiersOf(event)));
    }
    if (auto control = controlKey(event)) {
        return control;
    }
    if (isOneCharacter(event.key)) {
        return characterKey(event);
    }
    // Modifiers, locks, Pause, dead keys and multimedia keys all have names
    // of more than one character.
    return std::nullopt;
}

}  // namespace morrowg1::web
