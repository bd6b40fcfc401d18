// What a telnet client sends, beyond what libtelnet takes apart: its line
// ends as the one CR that a terminal's Enter key sends, and the window size
// of its NAWS subnegotiation.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/interfaces/WindowSize.h"

namespace morrowg1::server {

// The network's line end is CR LF or CR NUL; a terminal's Enter is CR alone,
// and the key decoder would take the LF or NUL for a key of its own.
class TelnetLineEnds {
  public:
    void take(std::string_view bytes, std::string& keys);

  private:
    bool afterCarriageReturn_ = false;
};

// Width and height, 16 bits each, most significant byte first; none when
// the payload is not four bytes or says zero.
std::optional<console::WindowSize> nawsWindowSize(std::string_view payload);

}  // namespace morrowg1::server
