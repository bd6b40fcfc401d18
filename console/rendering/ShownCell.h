// What one cell of the terminal shows, as far as the presenter knows.
#pragma once

#include <array>
#include <cstdint>

#include "console/page/PageLayout.h"

namespace morrowg1::console {

struct ShownCell {
    std::uint8_t character = kBlankCharacter;
    // Foreground in bits 0-3, background in bits 4-6, as in an Attribute.
    std::uint8_t colours = 0;
    bool terminalBlink = false;
    // False until the presenter has written the cell: until then it shows
    // whatever was on the terminal before, and it stays so unless the page
    // writes there.
    bool known = false;

    friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

using ShownPage = std::array<ShownCell, kCellCount>;

}  // namespace morrowg1::console
