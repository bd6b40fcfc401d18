// One page on the terminal as the intro shows its pictures, through the
// console's own terminal display (its pacing, blink, window fit and notice
// in a window too small) and the keys typed at the terminal, until a key.
#pragma once

#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"
#include "console/page/PageLayout.h"
#include "console/rendering/TerminalCapabilities.h"

namespace morrowg1::picture {

struct ViewerSetup {
    console::Terminal& display;
    // Where keys are typed: the display itself, or another terminal.
    console::Terminal& keyboard;
    console::Clock& clock;
    console::TerminalCapabilities capabilities;
};

// Returns once a key is pressed or the keys can no longer come; the screen is
// then cleared and the cursor shown at the top.
void showUntilKey(const ViewerSetup& setup, const console::PageBytes& page);

}  // namespace morrowg1::picture
