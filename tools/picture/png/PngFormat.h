// PNG among convert's formats: written only, the page drawn with the PC's
// font and palette. Nothing here needs libpng, for a build without it.
#pragma once

#include "tools/picture/FormatRegistry.h"

namespace morrowg1::picture {

// PNG as convert writes it; nothing in a build without PNG support.
void addPngFormat(FormatRegistry& formats);

}  // namespace morrowg1::picture
