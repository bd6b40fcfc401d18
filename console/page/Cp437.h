// Code page 437, the PC's character set, as Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace morrowg1::console {

inline constexpr std::uint8_t kBlankCode = 32;

char32_t cp437ToUnicode(std::uint8_t code);
// The glyph of a code as UTF-8, one to three bytes; never a control character.
std::string_view cp437ToUtf8(std::uint8_t code);
// The glyph of a code as the one byte a code page 437 terminal shows it by;
// codes that such a terminal takes as controls come as '?', code 0 as a space.
std::string_view cp437AsByte(std::uint8_t code);
// The code whose glyph is this character, if code page 437 has one.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

}  // namespace morrowg1::console
