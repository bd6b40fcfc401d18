// Screen image files as the picture tool reads and writes them: the header
// the program's own pictures carry, then one whole page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "console/images/ScreenImageFormat.h"
#include "console/page/PageLayout.h"

namespace morrowg1::picture {

using console::kPageBytes;
using console::PageBytes;

inline constexpr std::size_t kImageFileBytes = console::ScreenImageHeader::kSize + kPageBytes;

std::vector<std::uint8_t> encodeScreenImage(const PageBytes& page);

// A full page from an image file, or why the file holds none.
std::variant<PageBytes, std::string> decodeScreenImage(std::span<const std::uint8_t> file);

}  // namespace morrowg1::picture
