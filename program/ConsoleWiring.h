// The console's parts, chosen once from what the platform found: where the
// page is shown, where keys come from, where the error report goes. The
// pictures come from the caller, and the platform and the window outlive
// the console made of these parts.
#pragma once

#include "console/Console.h"
#include "console/images/PictureSource.h"
#include "platform/PosixPlatform.h"
#include "window/WindowSupport.h"

namespace morrowg1::program {

// The page on the display terminal, or nowhere without one; the keys typed
// on the terminal when standard input is one, else the redirected bytes;
// the report into the page when standard output is the terminal, with a
// wait for a key only when keys are typed there, else as lines of text.
console::ConsoleParts partsOnTerminal(platform::PosixPlatform& platform,
                                      console::PictureSource& pictures);

// The page in the window, and the report into it; the keys typed there
// unless standard input is a file or a pipe.
console::ConsoleParts partsInWindow(window::IntroWindow& window, platform::PosixPlatform& platform,
                                    console::PictureSource& pictures, bool inputRedirected);

}  // namespace morrowg1::program
