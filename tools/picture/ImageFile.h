// Screen image files: a 7-byte header naming where the bytes were saved
// from, then the saved text page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "console/page/PageLayout.h"

namespace morrowg1::picture {

using console::kPageBytes;
using console::PageBytes;

inline constexpr std::uint8_t kImageMarker = 0xFD;
inline constexpr std::uint16_t kColourTextSegment = 0xB800;
inline constexpr std::size_t kImageHeaderBytes = 7;
inline constexpr std::size_t kImageFileBytes = kImageHeaderBytes + kPageBytes;

std::vector<std::uint8_t> encodeScreenImage(const PageBytes& page);

// A full page from an image file, or why the file holds none.
std::variant<PageBytes, std::string> decodeScreenImage(std::span<const std::uint8_t> file);

}  // namespace morrowg1::picture
