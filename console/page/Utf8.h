// UTF-8 of single characters: encoded for glyphs and texts shown on a
// terminal, decoded for texts and font tables read from files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace morrowg1::console {

void appendUtf8(std::string& text, char32_t codePoint);

inline std::string utf8Of(char32_t codePoint) {
    std::string bytes;
    appendUtf8(bytes, codePoint);
    return bytes;
}

// The bytes of the UTF-8 sequence that starts with this byte; 0 if none does.
std::size_t utf8SequenceLength(std::uint8_t lead);

// The character of one whole sequence (as long as its lead says), or none
// when it is not strict UTF-8: a stray byte, an overlong form, a surrogate or
// past U+10FFFF, any of which an editor would show differently.
std::optional<char32_t> decodeUtf8Sequence(std::span<const std::uint8_t> sequence);

}  // namespace morrowg1::console
