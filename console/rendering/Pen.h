// The terminal's pen: the colours and blink that SGR last set, which every
// glyph printed after it takes.
#pragma once

#include <optional>
#include <string>

#include "console/page/PageLayout.h"
#include "console/rendering/ColourMode.h"
#include "console/rendering/ShownCell.h"

namespace morrowg1::console {

struct Pen {
    ColourIndex foreground = 7;
    ColourIndex background = 0;
    bool blink = false;

    friend bool operator==(const Pen&, const Pen&) = default;
};

Pen penOf(const ShownCell& cell);

// Appends the shortest SGR that takes the pen from `current` to `wanted`:
// only the fields that differ, or a reset and the fields the reset does not
// give, whichever is shorter. An unknown pen (at start, or after the
// terminal was handed to someone else) may hold bold, underline or reverse
// from the shell, so it is always reset. Nothing when the pen is right.
void appendPenChange(std::string& out, const std::optional<Pen>& current, const Pen& wanted,
                     ColourMode colourMode);

}  // namespace morrowg1::console
