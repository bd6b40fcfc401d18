// What a format without palette and font loses of an XBin's own: a sentence
// for each, so that the user learns why the picture looks different.
#pragma once

#include <string>
#include <vector>

#include "tools/picture/Picture.h"

namespace morrowg1::picture {

std::vector<std::string> detailsNotKept(const Picture& picture);

}  // namespace morrowg1::picture
