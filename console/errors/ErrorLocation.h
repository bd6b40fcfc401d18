// Where a failing call was made, in the segment:offset form of a PC code
// address. A call site always gets the same value, so reports are comparable.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>

namespace morrowg1::console {

struct ErrorLocation {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;

    // The segment comes from the file, the offset from the line of the call.
    static ErrorLocation of(const std::source_location& site);

    // Four upper-case hexadecimal digits, a colon, four more.
    std::string text() const;

    friend bool operator==(const ErrorLocation&, const ErrorLocation&) = default;
};

}  // namespace morrowg1::console
