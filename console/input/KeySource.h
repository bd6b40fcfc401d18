// Where the console's keys come from: the keys typed on the terminal or in
// a window, or redirected standard input. Chosen once by whoever puts the
// console together.
#pragma once

#include <optional>

#include "console/display/Display.h"
#include "console/keys/KeyString.h"

namespace morrowg1::console {

class KeySource {
  public:
    virtual ~KeySource() = default;

    // The next waiting key, the empty string when none is waiting (only keys
    // a person types can be not yet there), or none once the input has
    // ended. Shows the page on the display on the way.
    virtual std::optional<KeyString> pollKey(Display& display) = 0;
};

}  // namespace morrowg1::console
