/*
 * Turns a code point into one to four UTF-8 bytes and back. The decoder takes the length from the
 * lead byte, folds in six bits per continuation byte, then encodes the result again to compare
 * lengths. Its strictness therefore rests on the encoder picking the shortest form.
 */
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

std::size_t utf8SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    // Leads F5 to F7 pass here; decodeUtf8Sequence rejects them later, since their values exceed
    // 0x10FFFF.
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 0;
}

std::optional<char32_t> decodeUtf8Sequence(std::span<const std::uint8_t> sequence) {
    const std::size_t length = sequence.empty() ? 0 : utf8SequenceLength(sequence[0]);
    if (length == 0 || length != sequence.size()) {
        return std::nullopt;
    }
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t codePoint = length == 1 ? sequence[0] : sequence[0] & (0x7F >> length);
    for (std::size_t next = 1; next < length; ++next) {
        if ((sequence[next] & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (sequence[next] & 0x3F);
    }
    // C1 81 decodes to 0x41, which encodes in one byte, so the length test drops it as overlong.
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (surrogate || codePoint > 0x10FFFF || utf8Of(codePoint).size() != length) {
        return std::nullopt;
    }
    return codePoint;
}

}  // namespace morrowg1::console
