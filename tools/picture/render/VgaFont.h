// The PC's 256 glyphs, built into the program from the VGA console fonts,
// so nothing needs the font files at run time.
#pragma once

#include <cstdint>

#include "tools/picture/render/GlyphRows.h"

namespace morrowg1::picture {

const GlyphRows& vgaGlyph(std::uint8_t code);

}  // namespace morrowg1::picture
