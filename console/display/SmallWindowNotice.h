// What a window too small for the page shows instead of a clipped page: a
// short notice, centred, that says what the intro needs and what the window
// is now.
#pragma once

#include <string>
#include <vector>

#include "console/interfaces/WindowSize.h"

namespace morrowg1::console {

// The notice's lines, in the longer wording when the window is wide enough
// for it.
std::vector<std::string> smallWindowNoticeLines(WindowSize window);

// The bytes that blank the window and write the notice's lines in its
// middle, each cut to the window's width, in the terminal's own colours and
// with the cursor hidden.
std::string smallWindowNotice(WindowSize window);

}  // namespace morrowg1::console
