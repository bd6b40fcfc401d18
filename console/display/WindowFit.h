// Where the page stands in the terminal's window. In a window of 80 x 25 or
// more it stands in the top-left corner, and after a resize whatever the
// terminal's reflow left outside it is blanked. In a smaller window it is
// not shown at all: a notice says why, and the page goes on in memory until
// the window is large enough again.
#pragma once

#include <optional>
#include <string>

#include "console/interfaces/WindowSize.h"

namespace morrowg1::console {

class WindowFit {
  public:
    // The window as the program finds it: what lies outside the page is
    // blanked with the first frame that draws the whole page, so a run that
    // never shows one (its first picture missing) leaves the shell's text.
    void start(std::optional<WindowSize> window);
    // The window may have changed size; the page is then repainted whole.
    void resized(std::optional<WindowSize> window);

    // A window that does not say its size is taken to fit.
    bool pageFits() const;
    // The page's bottom row, or the window's where it has fewer rows.
    int lastRowShown() const;

    // The notice, once after the window became or stayed too small.
    std::optional<std::string> takeNotice();
    // The bytes that blank the window outside the page, once in a window
    // larger than the page: at start, with the first frame that draws the
    // whole page; after a resize, with the repaint. Empty otherwise. They
    // leave the pen and the cursor anywhere: a frame follows.
    std::string takeClearing(bool frameDrawsWholePage);

  private:
    std::optional<WindowSize> window_;
    bool noticeDue_ = false;
    bool clearingDue_ = false;
    bool clearingWaitsForWholePage_ = false;
};

}  // namespace morrowg1::console
