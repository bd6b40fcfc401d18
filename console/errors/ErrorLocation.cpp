#include "console/errors/ErrorLocation.h"

#include <cstdio>
#include <string_view>

namespace morrowg1::console {

namespace {

// The base name only, so the value does not depend on where the tree was built.
std::string_view baseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::uint16_t fold16(std::string_view text) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : text) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

ErrorLocation ErrorLocation::of(const std::source_location& site) {
    return ErrorLocation{fold16(baseName(site.file_name())),
                         static_cast<std::uint16_t>(site.line())};
}

std::string ErrorLocation::text() const {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "%04X:%04X", segment, offset);
    return buffer;
}

}  // namespace morrowg1::console
