/*
 * Turns one SDL key press into its meaning for the PC: a key with its code, a character left to
 * SDL's text event, or nothing. The press passes through a chain of lookups, from the special keys
 * through the named, keypad and control keys to the plain characters, and the first that knows the
 * key answers. No state is kept between presses; the modifiers come with each call.
 */
#include "window/WindowKeyMapping.h"

#include <SDL_keyboard.h>

#include <array>
#include <optional>

#include "console/keys/PcKeyEvent.h"

namespace morrowg1::window {

namespace {

using console::KeyEvent;
using console::KeyModifiers;
using console::KeyString;
using console::PcKey;

// A combination without a PC code still counts as a key, with an empty string, unlike the presses
// that nothing() drops.
KeyPressMeaning pcKey(const KeyEvent& event) {
    const std::optional<KeyString> key = console::pcKeyOf(event);
    return {KeyPressMeaning::Kind::Key, key.value_or(KeyString{})};
}

// Leaves the code to the text event, because only that knows what the keyboard layout made of the
// key.
KeyPressMeaning characterFollows() {
    return {KeyPressMeaning::Kind::CharacterFollows, {}};
}

KeyPressMeaning emptyKey() {
    return {KeyPressMeaning::Kind::Key, {}};
}

KeyPressMeaning nothing() {
    return {};
}

struct NamedWindowKey {
    SDL_Keycode key;
    PcKey pcKey;
};

constexpr std::array<NamedWindowKey, 22> kNamedKeys = {{
    {SDLK_F1, PcKey::F1},         {SDLK_F2, PcKey::F2},
    {SDLK_F3, PcKey::F3},         {SDLK_F4, PcKey::F4},
    {SDLK_F5, PcKey::F5},         {SDLK_F6, PcKey::F6},
    {SDLK_F7, PcKey::F7},         {SDLK_F8, PcKey::F8},
    {SDLK_F9, PcKey::F9},         {SDLK_F10, PcKey::F10},
    {SDLK_F11, PcKey::F11},       {SDLK_F12, PcKey::F12},
    {SDLK_HOME, PcKey::Home},     {SDLK_UP, PcKey::Up},
    {SDLK_PAGEUP, PcKey::PageUp}, {SDLK_LEFT, PcKey::Left},
    {SDLK_RIGHT, PcKey::Right},   {SDLK_END, PcKey::End},
    {SDLK_DOWN, PcKey::Down},     {SDLK_PAGEDOWN, PcKey::PageDown},
    {SDLK_INSERT, PcKey::Insert}, {SDLK_DELETE, PcKey::Delete},
}};

// The keypad's keys that type a character, and the editing key each of the
// digits and the point is without Num Lock.
struct KeypadKey {
    SDL_Keycode key;
    std::uint8_t character;
    // False for the four operators, which therefore skip the Num Lock test and mean the same
    // either way.
    bool hasEditingMeaning;
    // The default is never looked up: 5 is answered before this field is read, and the operators
    // have no editing meaning.
    PcKey editingKey = PcKey::Home;  // keypad 5 has no code of its own
};

constexpr std::array<KeypadKey, 15> kKeypadKeys = {{
    {SDLK_KP_7, '7', true, PcKey::Home},
    {SDLK_KP_8, '8', true, PcKey::Up},
    {SDLK_KP_9, '9', true, PcKey::PageUp},
    {SDLK_KP_4, '4', true, PcKey::Left},
    {SDLK_KP_5, '5', true},
    {SDLK_KP_6, '6', true, PcKey::Right},
    {SDLK_KP_1, '1', true, PcKey::End},
    {SDLK_KP_2, '2', true, PcKey::Down},
    {SDLK_KP_3, '3', true, PcKey::PageDown},
    {SDLK_KP_0, '0', true, PcKey::Insert},
    {SDLK_KP_PERIOD, '.', true, PcKey::Delete},
    {SDLK_KP_DIVIDE, '/', false},
    {SDLK_KP_MULTIPLY, '*', false},
    {SDLK_KP_MINUS, '-', false},
    {SDLK_KP_PLUS, '+', false},
}};

constexpr std::array<SDL_Keycode, 13> kModifierAndLockKeys = {
    SDLK_LSHIFT,       SDLK_RSHIFT,     SDLK_LCTRL,       SDLK_RCTRL, SDLK_LALT,
    SDLK_RALT,         SDLK_LGUI,       SDLK_RGUI,        SDLK_MODE,  SDLK_CAPSLOCK,
    SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK, SDLK_APPLICATION,
};

template <std::size_t count>
bool among(const std::array<SDL_Keycode, count>& keys, SDL_Keycode key) {
    for (const SDL_Keycode candidate : keys) {
        if (candidate == key) {
            return true;
        }
    }
    return false;
}

// Each mask covers the left and the right key. Num Lock and AltGr have no place in KeyModifiers,
// so functions that need them take the raw bits too.
KeyModifiers modifiersOf(std::uint16_t modifiers) {
    return KeyModifiers{.shift = (modifiers & KMOD_SHIFT) != 0,
                        .ctrl = (modifiers & KMOD_CTRL) != 0,
                        .alt = (modifiers & KMOD_ALT) != 0};
}

std::optional<KeyPressMeaning> namedKeyPress(SDL_Keycode key, KeyModifiers modifiers) {
    for (const NamedWindowKey& entry : kNamedKeys) {
        if (entry.key == key) {
            return pcKey(console::namedKey(entry.pcKey, modifiers));
        }
    }
    // No value means that the key is not in this table and the search goes on; an empty key would
    // end it.
    return std::nullopt;
}

// Num Lock gives the digits and Shift the other meaning, as on the PC.
KeyPressMeaning keypadKeyPress(const KeypadKey& entry, std::uint16_t modifierBits,
                               KeyModifiers modifiers) {
    const bool numLock = (modifierBits & KMOD_NUM) != 0;
    // Equal flags choose the editing key. For 7, Num Lock off without Shift gives Home, and so
    // does Num Lock on with Shift; Shift alone or Num Lock alone leaves the digit.
    if (entry.hasEditingMeaning && numLock == modifiers.shift) {
        if (entry.key == SDLK_KP_5) {
            return emptyKey();
        }
        // Shift is left out because it has already been used to choose the meaning: with Num Lock
        // on, Shift+7 is plain Home.
        return pcKey(console::namedKey(entry.editingKey,
                                       KeyModifiers{.ctrl = modifiers.ctrl, .alt = modifiers.alt}));
    }
    // With Ctrl or Alt held the code is made from the table's character, without waiting for text.
    if (modifiers.ctrl || modifiers.alt) {
        return pcKey(console::keypadCharacter(entry.character, modifiers));
    }
    return characterFollows();
}

std::optional<KeyPressMeaning> keypadKeyPress(SDL_Keycode key, std::uint16_t modifierBits,
                                              KeyModifiers modifiers) {
    // Keypad Enter gets the same code as the main Enter, whatever Num Lock says, so it is not in
    // the table.
    if (key == SDLK_KP_ENTER) {
        return pcKey(console::mainCharacter(console::kEnterCharacter, modifiers));
    }
    for (const KeypadKey& entry : kKeypadKeys) {
        if (entry.key == key) {
            return keypadKeyPress(entry, modifierBits, modifiers);
        }
    }
    return std::nullopt;
}

// Enter, Tab, Esc and Backspace type no text in a window: their codes come
// from the key itself.
std::optional<KeyPressMeaning> controlKeyPress(SDL_Keycode key, KeyModifiers modifiers) {
    switch (key) {
        case SDLK_RETURN:
            return pcKey(console::mainCharacter(console::kEnterCharacter, modifiers));
        case SDLK_ESCAPE:
            return pcKey(console::mainCharacter(console::kEscapeCharacter, modifiers));
        case SDLK_BACKSPACE:
            return pcKey(console::mainCharacter(console::kBackspaceCharacter, modifiers));
        case SDLK_TAB:
            // Shift+Tab has a code of its own; Ctrl and Alt are passed along with it.
            return modifiers.shift
                       ? pcKey(console::shiftTab(modifiers))
                       : pcKey(console::mainCharacter(console::kTabCharacter, modifiers));
        default:
            return std::nullopt;
    }
}

// A character key with Ctrl or Alt types no text of its own that could be
// trusted; its code comes from the key's unshifted character.
KeyPressMeaning characterKeyPress(SDL_Keycode key, std::uint16_t modifierBits,
                                  KeyModifiers modifiers) {
    // AltGr types characters of its own on many layouts.
    if ((modifierBits & KMOD_MODE) != 0 || (!modifiers.ctrl && !modifiers.alt)) {
        return characterFollows();
    }
    // SDL names a letter key by its lower-case character, so Ctrl+Shift+A arrives as 'a' with both
    // modifiers set. A key outside this range, such as é (233), becomes an empty key.
    if (key >= ' ' && key < console::kDeleteCharacter) {
        return pcKey(console::mainCharacter(static_cast<std::uint8_t>(key), modifiers));
    }
    return emptyKey();
}

}  // namespace

KeyPressMeaning meaningOfKeyPress(SDL_Keycode key, std::uint16_t modifierBits) {
    const KeyModifiers modifiers = modifiersOf(modifierBits);
    if (among(kModifierAndLockKeys, key) || key == SDLK_PAUSE) {
        // Pause holds the PC, and Ctrl+Break is thrown away.
        return nothing();
    }
    if (key == SDLK_PRINTSCREEN) {
        // Shift makes no difference here, but Alt does: Ctrl+Alt+Print Screen is dropped, like
        // Print Screen without Ctrl.
        return modifiers.ctrl && !modifiers.alt
                   ? KeyPressMeaning{KeyPressMeaning::Kind::Key,
                                     console::extendedKey(console::kCtrlPrintScreenScanCode)}
                   : nothing();
    }
    // The named and keypad lookups must come before the scancode test below, which would drop
    // nearly all of their keys.
    if (auto meaning = namedKeyPress(key, modifiers)) {
        return *meaning;
    }
    if (auto meaning = keypadKeyPress(key, modifierBits, modifiers)) {
        return *meaning;
    }
    // Enter, Tab, Esc and Backspace carry no scancode bit, so without this step they would reach
    // characterKeyPress and, pressed alone, wait for text that never comes.
    if (auto meaning = controlKeyPress(key, modifiers)) {
        return *meaning;
    }
    // SDL sets this bit in the codes of keys that stand for no character. The ones still unknown
    // here, such as media keys, are dropped rather than taken for characters.
    if ((key & SDLK_SCANCODE_MASK) != 0) {
        return nothing();
    }
    return characterKeyPress(key, modifierBits, modifiers);
}

}  // namespace morrowg1::window
