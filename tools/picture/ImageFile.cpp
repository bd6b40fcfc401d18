#include "tools/picture/ImageFile.h"

#include <algorithm>

namespace morrowg1::picture {

using namespace console;

namespace {

void appendWord(std::vector<std::uint8_t>& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

std::size_t wordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::size_t>(bytes[offset]) |
           (static_cast<std::size_t>(bytes[offset + 1]) << 8);
}

constexpr std::size_t kLengthFieldOffset = 5;

}  // namespace

std::vector<std::uint8_t> encodeScreenImage(const PageBytes& page) {
    std::vector<std::uint8_t> file;
    file.reserve(kImageFileBytes);
    file.push_back(kImageMarker);
    appendWord(file, kColourTextSegment);
    appendWord(file, 0);
    appendWord(file, static_cast<std::uint16_t>(kPageBytes));
    file.insert(file.end(), page.begin(), page.end());
    return file;
}

std::variant<PageBytes, std::string> decodeScreenImage(std::span<const std::uint8_t> file) {
    if (file.size() < kImageHeaderBytes) {
        return "the file has " + std::to_string(file.size()) + " bytes, fewer than the " +
               std::to_string(kImageHeaderBytes) + "-byte header";
    }
    const std::size_t length = wordAt(file, kLengthFieldOffset);
    if (length < kPageBytes) {
        return "the header gives " + std::to_string(length) + " data bytes; a full page needs " +
               std::to_string(kPageBytes);
    }
    const std::size_t present = file.size() - kImageHeaderBytes;
    if (present < length) {
        return "the header gives " + std::to_string(length) + " data bytes but the file holds " +
               std::to_string(present);
    }
    PageBytes page{};
    std::copy_n(file.begin() + kImageHeaderBytes, kPageBytes, page.begin());
    return page;
}

}  // namespace morrowg1::picture
