// Where screen image files come from: the files of the current directory on
// a POSIX system, a table in memory in a test or a browser page. The loader
// reads an opened file in two reads, the header and then the data, so what
// the file holds past its data is never read. A failure is already one of
// the loader's error numbers, the one its report names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <variant>

namespace morrowg1::console {

// One of the error numbers of ErrorTexts.
struct PictureFailure {
    int errorNumber;

    friend bool operator==(const PictureFailure&, const PictureFailure&) = default;
};

// A file opened for reading; destroying it closes it.
class PictureFile {
  public:
    virtual ~PictureFile() = default;

    // One read into the buffer: how many bytes arrived, fewer than its size
    // where the file ends; or why the read was refused.
    virtual std::variant<std::size_t, PictureFailure> read(std::span<std::uint8_t> buffer) = 0;
};

using PictureOpening = std::variant<std::unique_ptr<PictureFile>, PictureFailure>;

class PictureSource {
  public:
    virtual ~PictureSource() = default;

    // The file of that name, the case of its letters ignored, opened so that
    // other programs may read it but not write it while it stays open.
    virtual PictureOpening open(std::string_view fileName) = 0;
};

}  // namespace morrowg1::console
