// Screen image files loaded into the page in one step.
#pragma once

#include <source_location>
#include <string_view>

#include "console/errors/ErrorStop.h"
#include "console/images/PictureSource.h"
#include "console/page/TextScreen.h"

namespace morrowg1::console {

// Copies the named file's data from the pictures into the page from byte 0;
// data past the page is read and dropped, and data that arrived stays in the
// page even when the file ends early. A failure stops the program through
// errorStop, reported at the caller's location, after the file is closed.
void loadScreenImage(TextScreen& screen, PictureSource& pictures, ErrorStop& errorStop,
                     std::string_view fileName,
                     std::source_location caller = std::source_location::current());

}  // namespace morrowg1::console
