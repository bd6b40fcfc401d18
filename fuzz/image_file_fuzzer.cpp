// Any bytes as the picture tool's image file: either a full page or a reason,
// and a page encoded again decodes to the same page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "tools/picture/ImageFile.h"

namespace {

using namespace morrowg1::console;
using namespace morrowg1::picture;
using morrowg1::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = decodeScreenImage(std::span(data, size));
    if (const auto* reason = std::get_if<std::string>(&decoded)) {
        require(!reason->empty(), "a refused file gets no reason");
        return 0;
    }
    const PageBytes& page = std::get<PageBytes>(decoded);
    require(size >= kImageFileBytes, "a page came out of a file too short to hold one");
    require(std::equal(page.begin(), page.end(), data + ScreenImageHeader::kSize),
            "the page is not the file's first data bytes");
    const std::vector<std::uint8_t> encoded = encodeScreenImage(page);
    const auto again = decodeScreenImage(encoded);
    require(std::holds_alternative<PageBytes>(again), "an encoded page does not decode");
    require(std::get<PageBytes>(again) == page, "an encoded page decodes as another");
    return 0;
}
