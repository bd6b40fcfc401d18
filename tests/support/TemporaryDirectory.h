// Files for tests: a scratch directory of its own for as long as its owner
// lives, the current directory changed for a while, a file's bytes written
// or read whole, and the names a folder holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morrowg1::console {

// A new, empty directory under the system's temporary one, removed with all
// it holds when this goes.
class TemporaryDirectory {
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The current directory is `directory` until this goes.
class CurrentDirectoryChange {
  public:
    explicit CurrentDirectoryChange(const std::filesystem::path& directory);
    ~CurrentDirectoryChange();
    CurrentDirectoryChange(const CurrentDirectoryChange&) = delete;
    CurrentDirectoryChange& operator=(const CurrentDirectoryChange&) = delete;

  private:
    std::filesystem::path previous_;
};

// Creates or replaces the file with exactly these bytes.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The names in a folder, sorted, for "nothing else was left behind".
std::vector<std::string> namesIn(const std::filesystem::path& folder);

// Every byte of the file; none when it cannot be read.
std::string fileText(const std::filesystem::path& path);
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path);

}  // namespace morrowg1::console
