// A display that is not the terminal, with keys of its own: a window. The
// console makes its display and its key source here, once, when it starts.
#pragma once

#include <memory>

#include "console/display/Display.h"
#include "console/input/KeySource.h"
#include "console/interfaces/Clock.h"
#include "console/page/TextScreen.h"

namespace morrowg1::console {

class ConsoleDevices {
  public:
    virtual ~ConsoleDevices() = default;

    // Made before the page it shows, which it keeps and uses only once the
    // page exists.
    virtual std::unique_ptr<Display> makeDisplay(TextScreen& screen, Clock& clock) = 0;
    // The keys typed on the display.
    virtual std::unique_ptr<KeySource> makeKeys(Clock& clock) = 0;
};

}  // namespace morrowg1::console
