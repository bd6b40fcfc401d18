// The glyphs a picture is drawn with: the font it carries (an XBin's), else
// the built-in font its SAUCE record names, else the VGA's 8 x 16.
#pragma once

#include <string>
#include <vector>

#include "raster/TextFont.h"
#include "raster/TextRaster.h"
#include "tools/picture/Picture.h"

namespace morrowg1::picture {

struct ChosenFont {
    raster::TextFont font;  // views the picture's own font where it has one
    std::vector<std::string> warnings;
    int screenLines = raster::kVgaScreenLines;  // of the text mode the font is for
};

// The VGA's own glyphs as its 8- or 9-dot text mode shows them.
ChosenFont fontFor(const Picture& picture, int letterSpacing);

}  // namespace morrowg1::picture
