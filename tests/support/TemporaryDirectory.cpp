/*
 * Gives tests scratch directories, a temporary change of the current directory, and whole-file
 * reading and writing. Both classes undo their work in destructors, which use the error_code
 * overloads so that a failed clean-up cannot throw.
 */
#include "tests/support/TemporaryDirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace morrowg1::console {

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "morrowg1-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the string holds the real name only after
    // this call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("mkdtemp",
                                                std::error_code(errno, std::generic_category()));
    }
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    // A test may have taken permissions away; what cannot go stays behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

CurrentDirectoryChange::CurrentDirectoryChange(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
}

CurrentDirectoryChange::~CurrentDirectoryChange() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order; sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that did not open gives an iterator already at its end, hence an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    const std::string text = fileText(path);
    // Bytes above 127 survive the trip through char: 0x89 converts back to 0x89.
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace morrowg1::console
