// A whole gzip-compressed file, uncompressed (console fonts ship as .gz).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace morrowg1::raster {

// The uncompressed bytes, or why they cannot be had. A file that is not
// compressed at all is read as it stands.
std::variant<std::vector<std::uint8_t>, std::string> readGzipFile(const std::string& path);

}  // namespace morrowg1::raster
