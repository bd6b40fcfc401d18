/*
 * Turns one page into a screen image file in memory and back. Encoding cannot fail; decoding
 * checks in turn that the header is there, that it promises at least a page and that the file
 * holds what it promises, and returns a sentence for the first check that fails.
 */
#include "tools/picture/ImageFile.h"

#include <algorithm>

namespace morrowg1::picture {

using console::ScreenImageHeader;

std::vector<std::uint8_t> encodeScreenImage(const PageBytes& page) {
    // The header takes the length as 16 bits, so a page must stay below 65536 bytes.
    const auto header = ScreenImageHeader::ofColourText(static_cast<std::uint16_t>(kPageBytes));
    std::vector<std::uint8_t> file;
    file.reserve(kImageFileBytes);
    file.insert(file.end(), header.bytes.begin(), header.bytes.end());
    file.insert(file.end(), page.begin(), page.end());
    return file;
}

std::variant<PageBytes, std::string> decodeScreenImage(std::span<const std::uint8_t> file) {
    if (file.size() < ScreenImageHeader::kSize) {
        return "the file has " + std::to_string(file.size()) + " bytes, fewer than the " +
               std::to_string(ScreenImageHeader::kSize) + "-byte header";
    }
    const std::size_t length = ScreenImageHeader::of(file).length();
    // A length above one page is accepted; only the first page of the data is used.
    if (length < kPageBytes) {
        return "the header gives " + std::to_string(length) + " data bytes; a full page needs " +
               std::to_string(kPageBytes);
    }
    // The subtraction cannot wrap, since a file shorter than the header has already been turned
    // away.
    const std::size_t present = file.size() - ScreenImageHeader::kSize;
    if (present < length) {
        return "the header gives " + std::to_string(length) + " data bytes but the file holds " +
               std::to_string(present);
    }
    PageBytes page{};
    std::copy_n(file.begin() + ScreenImageHeader::kSize, kPageBytes, page.begin());
    return page;
}

}  // namespace morrowg1::picture
