// UTF-8 encoding of single characters, for glyphs and texts shown on a
// terminal.
#pragma once

#include <string>

namespace morrowg1::console {

void appendUtf8(std::string& text, char32_t codePoint);

inline std::string utf8Of(char32_t codePoint) {
    std::string bytes;
    appendUtf8(bytes, codePoint);
    return bytes;
}

}  // namespace morrowg1::console
