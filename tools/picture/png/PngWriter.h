// The PNG format drawn with chosen options, as the png subcommand asks.
#pragma once

#include <optional>

#include "tools/picture/FormatRegistry.h"
#include "tools/picture/png/PngPicture.h"

namespace morrowg1::picture {

// Without a letter spacing, each picture gets the one its SAUCE record asks
// for, else 8 pixels for a picture with its own font or an XBin's record,
// else the VGA's 9; the PC's 4:3 where the record asks for it, as
// options.raster.pcAspect does.
PictureFormat pngFormat(const PngPictureOptions& options, std::optional<int> letterSpacing);

}  // namespace morrowg1::picture
