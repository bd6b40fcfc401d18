// Scratch folders for tests that read and write files: a directory of its own
// for as long as its owner lives, and the current directory changed for a
// while.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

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

}  // namespace morrowg1::console
