// A picture file read into a page: the art source (.art) or a screen image.
#pragma once

#include <string>
#include <variant>

#include "console/page/PageLayout.h"

namespace morrowg1::picture {

// The page, or one line naming the file and what is wrong with it.
std::variant<console::PageBytes, std::string> readPicture(const std::string& path);

}  // namespace morrowg1::picture
