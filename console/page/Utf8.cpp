#include "console/page/Utf8.h"

namespace morrowg1::console {

void appendUtf8(std::string& text, char32_t codePoint) {
    const auto continuation = [](char32_t bits) { return static_cast<char>(0x80 | (bits & 0x3F)); };
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += continuation(codePoint);
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += continuation(codePoint >> 6);
        text += continuation(codePoint);
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += continuation(codePoint >> 12);
        text += continuation(codePoint >> 6);
        text += continuation(codePoint);
    }
}

}  // namespace morrowg1::console
