// The PC BIOS keyboard: which keys without a character have a scan code that
// pollKey reports, and which code each one has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morrowg1::console {

enum class PcKey : std::uint8_t {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

inline constexpr std::uint8_t kCtrlTwoScanCode = 3;
inline constexpr std::uint8_t kShiftTabScanCode = 15;
inline constexpr std::uint8_t kCtrlPrintScreenScanCode = 114;

namespace detail {

inline constexpr std::uint8_t kF1ScanCode = 59;
inline constexpr std::uint8_t kShiftF1ScanCode = 84;
inline constexpr std::uint8_t kCtrlF1ScanCode = 94;
inline constexpr std::uint8_t kAltF1ScanCode = 104;
inline constexpr std::uint8_t kF11ScanCode = 133;
inline constexpr std::uint8_t kShiftF11ScanCode = 135;
inline constexpr std::uint8_t kCtrlF11ScanCode = 137;
inline constexpr std::uint8_t kAltF11ScanCode = 139;

struct EditingKeyCodes {
    std::uint8_t plain;
    std::uint8_t ctrl;  // 0: the BIOS has no code for Ctrl with this key
};

// Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del, in PcKey order.
inline constexpr EditingKeyCodes kEditingKeyCodes[] = {
    {71, 119}, {72, 0}, {73, 132}, {75, 115}, {77, 116},
    {79, 117}, {80, 0}, {81, 118}, {82, 0},   {83, 0},
};

// One row of the keyboard and the scan code of Alt with its first key.
struct AltRow {
    std::string_view keys;
    std::uint8_t firstScanCode;
};

inline constexpr AltRow kAltRows[] = {
    {"qwertyuiop", 16},
    {"asdfghjkl", 30},
    {"zxcvbnm", 44},
    {"1234567890-=", 120},
};

// Ctrl with a main-block key that has no letter, by the key's own character.
struct ControlCode {
    std::uint8_t character;
    std::uint8_t code;
};

// Ctrl+Enter is a line feed (10), Ctrl+Backspace a delete (127), Ctrl+Esc
// an Esc (27).
inline constexpr ControlCode kControlCodes[] = {
    {'[', 27}, {'\\', 28}, {']', 29}, {'6', 30}, {'-', 31}, {13, 10}, {8, 127}, {27, 27},
};

constexpr std::optional<std::uint8_t> functionKeyScanCode(int index, KeyModifiers modifiers) {
    const bool isF11OrF12 = index >= 10;
    const int offset = isF11OrF12 ? index - 10 : index;
    std::uint8_t base = isF11OrF12 ? kF11ScanCode : kF1ScanCode;
    if (modifiers.alt) {
        base = isF11OrF12 ? kAltF11ScanCode : kAltF1ScanCode;
    } else if (modifiers.ctrl) {
        base = isF11OrF12 ? kCtrlF11ScanCode : kCtrlF1ScanCode;
    } else if (modifiers.shift) {
        base = isF11OrF12 ? kShiftF11ScanCode : kShiftF1ScanCode;
    }
    return static_cast<std::uint8_t>(base + offset);
}

}  // namespace detail

// Alt beats Ctrl beats Shift when several are held. Shift leaves the grey
// editing keys as they are, as the BIOS does; Alt with them has no code.
constexpr std::optional<std::uint8_t> scanCodeOf(PcKey key, KeyModifiers modifiers) {
    const int index = static_cast<int>(key);
    if (index <= static_cast<int>(PcKey::F12)) {
        return detail::functionKeyScanCode(index, modifiers);
    }
    const detail::EditingKeyCodes codes =
        detail::kEditingKeyCodes[index - static_cast<int>(PcKey::Home)];
    if (modifiers.alt) {
        return std::nullopt;
    }
    if (modifiers.ctrl) {
        return codes.ctrl == 0 ? std::nullopt : std::optional<std::uint8_t>(codes.ctrl);
    }
    return codes.plain;
}

// Alt with a letter (either case), a top-row digit, '-' or '='.
constexpr std::optional<std::uint8_t> altCharacterScanCode(std::uint8_t character) {
    if (character >= 'A' && character <= 'Z') {
        character = static_cast<std::uint8_t>(character - 'A' + 'a');
    }
    for (const detail::AltRow& row : detail::kAltRows) {
        const std::size_t position = row.keys.find(static_cast<char>(character));
        if (position != std::string_view::npos) {
            return static_cast<std::uint8_t>(row.firstScanCode + position);
        }
    }
    return std::nullopt;
}

// Ctrl with a main-block key, by the character the key gives without Shift:
// a letter (either case) gives 1-26, a few others a control code of their
// own; the rest have none. Ctrl+2 has a scan code instead (kCtrlTwoScanCode).
constexpr std::optional<std::uint8_t> controlCharacterOf(std::uint8_t character) {
    if (character >= 'a' && character <= 'z') {
        return static_cast<std::uint8_t>(character - 'a' + 1);
    }
    if (character >= 'A' && character <= 'Z') {
        return static_cast<std::uint8_t>(character - 'A' + 1);
    }
    for (const detail::ControlCode& entry : detail::kControlCodes) {
        if (entry.character == character) {
            return entry.code;
        }
    }
    return std::nullopt;
}

}  // namespace morrowg1::console
