// Screen image files laid out by hand, field by field, so that a test does
// not take the layout from the code it tests: the marker, the segment and
// offset the data was saved from and the data length, 16-bit fields least
// significant byte first, then the data.
#pragma once

#include <cstdint>
#include <vector>

#include "console/page/PageLayout.h"

namespace morrowg1::console {

struct HandMadeImageHeader {
    std::uint8_t marker = 0xFD;
    std::uint16_t segment = 0xB800;
    std::uint16_t offset = 0x0000;
    std::uint16_t length = 4000;

    std::vector<std::uint8_t> bytes() const;
};

// The file of a whole page, as the program's own pictures are.
std::vector<std::uint8_t> handMadeScreenImage(const PageBytes& page);

}  // namespace morrowg1::console
