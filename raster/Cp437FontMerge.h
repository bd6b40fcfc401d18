// The full code page 437 glyph set from console fonts that each hold only
// part of it: the first font, in the order given, that has a code's
// character gives its glyph; where none has it, the nearest equivalent.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "raster/GlyphRows.h"
#include "raster/PsfFont.h"

namespace morrowg1::raster {

struct NamedFont {
    std::string name;
    PsfFont font;
};

// Every font must be 8 x 16; every code must find a glyph.
std::variant<Cp437Glyphs, std::string> mergeCp437Glyphs(std::span<const NamedFont> fonts);

}  // namespace morrowg1::raster
