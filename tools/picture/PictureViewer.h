// A picture on the terminal as the intro shows its pictures, a page at a
// time, through the console's own terminal display (its pacing, blink,
// window fit and notice in a window too small) and the keys typed at the
// terminal: a larger picture scrolls and pans under the keys a viewer has.
#pragma once

#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"
#include "console/page/PageLayout.h"
#include "console/rendering/TerminalCapabilities.h"
#include "tools/picture/Picture.h"

namespace morrowg1::picture {

struct ViewerSetup {
    console::Terminal& display;
    // Where keys are typed: the display itself, or another terminal.
    console::Terminal& keyboard;
    console::Clock& clock;
    console::TerminalCapabilities capabilities;
};

// Returns once a key that leaves is pressed (any key, for a picture that
// fits the page) or the keys can no longer come; the screen is then cleared
// and the cursor shown at the top.
void showPicture(const ViewerSetup& setup, const Picture& picture);

}  // namespace morrowg1::picture
