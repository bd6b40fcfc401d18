// Screen image files: a ready-made copy of the text page behind a 7-byte
// header, loaded into the page in one step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string_view>

#include "console/errors/ErrorStop.h"
#include "console/images/PictureSource.h"
#include "console/page/TextScreen.h"

namespace morrowg1::console {

// Marker, segment and offset of the memory the data was saved from, then the
// data length; 16-bit fields least significant byte first. Only the length
// is ever used.
struct ScreenImageHeader {
    static constexpr std::size_t kSize = 7;
    static constexpr std::size_t kLengthField = 5;

    std::array<std::uint8_t, kSize> bytes{};

    std::size_t length() const {
        return static_cast<std::size_t>(bytes[kLengthField] | bytes[kLengthField + 1] << 8);
    }
};

// Copies the named file's data from the pictures into the page from byte 0;
// data past the page is read and dropped, and data that arrived stays in the
// page even when the file ends early. A failure stops the program through
// errorStop, reported at the caller's location, after the file is closed.
void loadScreenImage(TextScreen& screen, PictureSource& pictures, ErrorStop& errorStop,
                     std::string_view fileName,
                     std::source_location caller = std::source_location::current());

}  // namespace morrowg1::console
