// What a format without palette and font loses of an XBin's own: a sentence
// for each, so that the user learns why the picture looks different.
#pragma once

#include <string>
#include <vector>

#include "tools/picture/Picture.h"

namespace morrowg1::picture {

// What a format of the PC's 16 colours and font loses: the picture's own
// palette and font, and its exact colours.
std::vector<std::string> detailsNotKept(const Picture& picture);

// The one sentence for exact colours that became the nearest PC colours, or
// none.
std::vector<std::string> exactColoursNotKept(const Picture& picture);

}  // namespace morrowg1::picture
