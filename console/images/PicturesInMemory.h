// Screen image files held in memory by name, for a test or a browser page,
// where there is no directory to read them from. A name that is not there
// is "File not found"; reads give the bytes in order, and fewer than asked
// for where they end.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/images/PictureSource.h"

namespace morrowg1::console {

class PicturesInMemory final : public PictureSource {
  public:
    // Replaces a file of the same name in any letter case.
    void add(std::string_view fileName, std::span<const std::uint8_t> bytes);
    void remove(std::string_view fileName);

    PictureOpening open(std::string_view fileName) override;

  private:
    static std::string key(std::string_view fileName);

    // By the name in small letters.
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files_;
};

}  // namespace morrowg1::console
