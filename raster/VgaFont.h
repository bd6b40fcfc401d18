// The PC's 256 glyphs, the IBM VGA's 8 x 16 font, built into the program,
// so nothing needs the font files at run time.
#pragma once

#include <cstdint>

#include "raster/GlyphRows.h"

namespace morrowg1::raster {

const Cp437Glyphs& vgaGlyphs();

inline const GlyphRows& vgaGlyph(std::uint8_t code) {
    return vgaGlyphs()[code];
}

}  // namespace morrowg1::raster
