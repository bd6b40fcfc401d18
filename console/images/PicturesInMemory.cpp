/*
 * Keeps its own copy of each file under a lower-case name and opens it as a reader that walks
 * through the stored bytes without copying them again.
 */
#include "console/images/PicturesInMemory.h"

#include <algorithm>
#include <memory>

#include "console/errors/ErrorTexts.h"
#include "console/images/PictureNames.h"

namespace morrowg1::console {

namespace {

// Reads its bytes in order. The bytes stay with the source, which must
// outlive the file; opening again starts from the first byte.
class FileInMemory final : public PictureFile {
  public:
    explicit FileInMemory(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

    std::variant<std::size_t, PictureFailure> read(std::span<std::uint8_t> buffer) override {
        const std::size_t count = std::min(buffer.size(), rest_.size());
        std::copy_n(rest_.begin(), count, buffer.begin());
        // Ten bytes read through a buffer of seven give 7, then 3, then 0; the end is a short
        // count, not a failure.
        rest_ = rest_.subspan(count);
        return count;
    }

  private:
    std::span<const std::uint8_t> rest_;
};

}  // namespace

void PicturesInMemory::add(std::string_view fileName, std::span<const std::uint8_t> bytes) {
    // An open file views the stored vector, so it must be finished with before its name is added
    // again or removed.
    files_.insert_or_assign(key(fileName), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void PicturesInMemory::remove(std::string_view fileName) {
    files_.erase(key(fileName));
}

PictureOpening PicturesInMemory::open(std::string_view fileName) {
    const auto found = files_.find(key(fileName));
    if (found == files_.end()) {
        return PictureFailure{kFileNotFound};
    }
    return std::make_unique<FileInMemory>(found->second);
}

// Adding, removing and opening must share this key: "Title.BIN" and "TITLE.bin" both become
// "title.bin".
std::string PicturesInMemory::key(std::string_view fileName) {
    std::string lower(fileName);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    return lower;
}

}  // namespace morrowg1::console
