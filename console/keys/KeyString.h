// The result of a key poll: empty for no key, one byte for a character key,
// two bytes (0, scan code) for a key that produces no character.
#pragma once

#include <cstdint>
#include <string>

namespace morrowg1::console {

using KeyString = std::string;

inline KeyString characterKey(std::uint8_t code) {
    return KeyString(1, static_cast<char>(code));
}

inline KeyString extendedKey(std::uint8_t scanCode) {
    return KeyString{'\0', static_cast<char>(scanCode)};
}

}  // namespace morrowg1::console
