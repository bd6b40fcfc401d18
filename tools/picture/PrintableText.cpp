/*
 * Copies text through one UTF-8 sequence at a time, and spells as hex escapes whatever would not
 * print plainly. printableText asks sequenceAt what stands at the front, then copies or escapes it
 * and drops it, so every turn of its loop consumes at least one byte. shortenedText is a separate
 * pass that only counts characters and escapes nothing.
 */
#include "tools/picture/PrintableText.h"

#include <array>
#include <cstdint>
#include <span>

#include "console/page/Utf8.h"

namespace morrowg1::picture {

namespace {

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1Control = 0x9F;

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the strict UTF-8 sequence at the start of `text` and its
// code point; 0 when it is not one.
std::size_t sequenceAt(std::string_view text, char32_t& codePoint) {
    // Reads the first byte unchecked, so `text` must not be empty; the loop in printableText sees
    // to that.
    const std::size_t length = console::utf8SequenceLength(static_cast<std::uint8_t>(text[0]));
    if (length == 0 || text.size() < length) {
        return 0;
    }
    const auto decoded = console::decodeUtf8Sequence(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), length));
    if (!decoded) {
        return 0;
    }
    codePoint = *decoded;
    return length;
}

void appendEscaped(std::string& out, std::string_view bytes) {
    constexpr std::array<char, 16> kDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    for (const char letter : bytes) {
        const auto byte = static_cast<std::uint8_t>(letter);
        out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = sequenceAt(text, codePoint);
        const bool control =
            codePoint < 0x20 || (codePoint >= kDelete && codePoint <= kLastC1Control);
        // Tested before `control`, because a failed decode leaves codePoint at 0, which also
        // counts as a control. Only one byte is dropped, so a good character after a broken one
        // survives: 0xC3 then 'A' gives \xC3A.
        if (length == 0) {
            appendEscaped(out, text.substr(0, 1));
            text.remove_prefix(1);
        } else if (control) {
            // Spelt by its code point: a C1 control's second byte is that.
            appendEscaped(out, text.substr(length - 1, 1));
            text.remove_prefix(length);
        } else {
            out += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return out;
}

std::string shortenedText(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Continuation bytes are not counted, so the cut falls before a character and not inside
        // one. With a limit of 2, "abc" gives "ab..." and "ab" comes back whole.
        if (isContinuation(static_cast<std::uint8_t>(text[index]))) {
            continue;
        }
        if (seen == characters) {
            return std::string(text.substr(0, index)) + "...";
        }
        ++seen;
    }
    return std::string(text);
}

}  // namespace morrowg1::picture
