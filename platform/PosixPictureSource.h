// Screen image files in the current directory of a POSIX system, found in
// any letter case, read under shared locks, and their failures mapped onto
// the loader's error numbers.
#pragma once

#include "console/images/PictureSource.h"

namespace morrowg1::platform {

class PosixPictureSource final : public console::PictureSource {
  public:
    // A relative name is taken from the current directory at the open.
    console::PictureOpening open(std::string_view fileName) override;
};

}  // namespace morrowg1::platform
