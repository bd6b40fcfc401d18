/*
 * Reads a process's memory map line by line, cuts the file path out of each line, and keeps a path
 * once if its file name begins with one of a fixed list of library names.
 */
#include "tests/e2e/WindowLibraries.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace morrowg1::e2e {

namespace {

constexpr std::array<std::string_view, 10> kWindowLibraryNames = {
    "morrowg1-window", "libSDL2",      "libX11",    "libxcb",   "libwayland",
    "libdecor",        "libxkbcommon", "libasound", "libpulse", "libdbus",
};

bool isWindowLibrary(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // A prefix is enough because the version follows the name: "libX11.so.6" matches "libX11", and
    // so does "libX11-xcb.so.1".
    return std::any_of(kWindowLibraryNames.begin(), kWindowLibraryNames.end(),
                       [&](std::string_view library) { return name.starts_with(library); });
}

// A line of the maps: address range, permissions, offset, device, inode,
// and the file's path, absent for memory that maps no file.
std::string mappedPathOf(const std::string& line) {
    std::istringstream fields(line);
    std::string field;
    for (int index = 0; index < 5; ++index) {
        fields >> field;
    }
    std::string path;
    // Skips the padding before the path; getline then takes the rest whole, spaces included, or
    // leaves it empty when there is none.
    fields >> std::ws;
    std::getline(fields, path);
    return path;
}

}  // namespace

std::vector<std::string> windowLibrariesMappedBy(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        const std::string path = mappedPathOf(line);
        // Entries such as [heap] have no leading slash. One library is usually mapped in several
        // pieces, a line each, so repeats are dropped.
        if (path.starts_with('/') && isWindowLibrary(path) &&
            std::find(libraries.begin(), libraries.end(), path) == libraries.end()) {
            libraries.push_back(path);
        }
    }
    return libraries;
}

}  // namespace morrowg1::e2e
