// Output files that appear whole or not at all: the bytes go to a new file
// beside the target, which is renamed over it only once they are all
// written, so a failure at any point leaves no partial file behind. Through a
// symbolic link, the file it names is replaced; a device or a FIFO, which
// cannot be, is written into.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace morrowg1::picture {

// Nothing, or one line naming the file and what went wrong.
std::optional<std::string> writeFileWhole(const std::string& path,
                                          std::span<const std::uint8_t> bytes);

}  // namespace morrowg1::picture
