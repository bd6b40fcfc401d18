/*
 * Builds a picture file in memory: a seven-byte header, then the page's bytes unchanged.
 */
#include "tests/support/HandMadeScreenImage.h"

namespace morrowg1::console {

namespace {

// Least significant byte first: 0xB800 becomes 0x00, 0xB8.
void appendWord(std::vector<std::uint8_t>& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

}  // namespace

std::vector<std::uint8_t> HandMadeImageHeader::bytes() const {
    std::vector<std::uint8_t> header{marker};
    appendWord(header, segment);
    appendWord(header, offset);
    appendWord(header, length);
    return header;
}

// The header keeps its default length of 4000; it is not computed from the page.
std::vector<std::uint8_t> handMadeScreenImage(const PageBytes& page) {
    std::vector<std::uint8_t> file = HandMadeImageHeader{}.bytes();
    file.insert(file.end(), page.begin(), page.end());
    return file;
}

}  // namespace morrowg1::console
