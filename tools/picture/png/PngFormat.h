// PNG among convert's formats: written only, the page as png draws it by
// default, with the letter spacing that the picture's SAUCE record asks for.
#pragma once

#include "tools/picture/FormatRegistry.h"

namespace morrowg1::picture {

// Adds nothing in a build without PNG support.
void addPngFormat(FormatRegistry& formats);

}  // namespace morrowg1::picture
