// The full code page 437 glyph set from console fonts that each hold only
// part of it: the first font, in the order given, that has a code's
// character gives its glyph; where none has it, the nearest equivalent. A
// font without a Unicode table gives the glyph at the code's own place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "raster/GlyphRows.h"
#include "raster/PsfFont.h"

namespace morrowg1::raster {

struct NamedFont {
    std::string name;
    PsfFont font;
};

// 256 glyphs of one height, a byte a row, code by code.
struct MergedFont {
    int height = 0;
    std::vector<std::uint8_t> rows;
};

// Every font must be 8 pixels wide and as tall as the first; every code
// must find a glyph.
std::variant<MergedFont, std::string> mergeCp437Font(std::span<const NamedFont> fonts);

// A code page 865 font without a Unicode table, given the one its order
// implies: code page 437's characters but for ø, Ø and ¤ at 0x9B, 0x9D and
// 0xAF, so that a merge takes those three codes from another font.
PsfFont withCodePage865Table(PsfFont font);

// The same for the PC's 8 x 16 glyphs only.
std::variant<Cp437Glyphs, std::string> mergeCp437Glyphs(std::span<const NamedFont> fonts);

}  // namespace morrowg1::raster
