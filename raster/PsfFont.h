// Linux console fonts (PSF1 and PSF2) with their Unicode tables: glyph
// bitmaps and which glyph shows which character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace morrowg1::raster {

struct PsfFont {
    int width = 0;
    int height = 0;
    std::size_t bytesPerRow = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;  // height rows of bytesPerRow each
    // Single characters only; a character named for several glyphs keeps
    // its first.
    std::map<char32_t, std::size_t> glyphOfCharacter;

    std::optional<std::size_t> glyphFor(char32_t character) const;
};

// The font, or what is wrong with the bytes (already uncompressed).
std::variant<PsfFont, std::string> parsePsfFont(std::span<const std::uint8_t> bytes);

}  // namespace morrowg1::raster
