// One page on the terminal, drawn by the program's own presenter at the
// program's own pace, blinking cells blinking, until a key is pressed.
#pragma once

#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"
#include "console/page/PageLayout.h"
#include "console/rendering/TerminalCapabilities.h"

namespace morrowg1::picture {

struct ViewerSetup {
    console::Terminal& display;
    // The keyboard: the display itself, or another terminal.
    console::ByteInput& keys;
    console::Clock& clock;
    console::TerminalCapabilities capabilities;
};

// Returns once a key is pressed or the keys can no longer come; the screen is
// then cleared and the cursor shown at the top.
void showUntilKey(const ViewerSetup& setup, const console::PageBytes& page);

}  // namespace morrowg1::picture
