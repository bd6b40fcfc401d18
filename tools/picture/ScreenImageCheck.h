// What a screen image file holds, as the program would load it: whether the
// load succeeds, and what about the file is unusual even so.
#pragma once

#include <string>
#include <vector>

#include "tools/picture/Bytes.h"

namespace morrowg1::picture {

struct ImageCheck {
    // The program loads it without stopping.
    bool loads = false;
    // Why it does not load, when it does not.
    std::string failure;
    // Unusual but loadable: each a sentence.
    std::vector<std::string> oddities;
};

ImageCheck checkScreenImage(ByteView file);

}  // namespace morrowg1::picture
