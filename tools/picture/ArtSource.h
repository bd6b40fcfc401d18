// The art source: a screen picture as UTF-8 text that reads well in a diff.
// Three blocks of 25 rows by 80 cells: the glyph of each cell, its
// foreground digit, and its background digit (8-F add the blink bit).
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "console/page/PageLayout.h"

namespace morrowg1::picture {

using console::PageBytes;

// Every row ends in this marker so that trailing spaces survive editors.
inline constexpr char32_t kRowEndMarker = U'|';
// Codes 0 and 255 look like a space; these spell them unambiguously.
inline constexpr char32_t kNullGlyphSpelling = U'\u2400';     // ␀
inline constexpr char32_t kNoBreakSpaceSpelling = U'\u237D';  // ⍽
inline constexpr std::string_view kArtHeaderLine = "morrowg1-art 1";

struct ArtError {
    int line = 0;    // from 1
    int column = 0;  // from 1, in characters; 0 when the whole line is meant
    std::string message;

    std::string describe(std::string_view sourceName) const;
};

using ArtParse = std::variant<PageBytes, ArtError>;

ArtParse parseArtSource(std::string_view source);
std::string writeArtSource(const PageBytes& page);

}  // namespace morrowg1::picture
