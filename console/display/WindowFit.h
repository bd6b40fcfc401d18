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
    // the shell's, and stays.
    void start(std::optional<WindowSize> window);
    // The window may have changed size; the page is then repainted whole.
    void resized(std::optional<WindowSize> window);

    // A window that does not say its size is taken to fit.
    bool pageFits() const;

    // The notice, once after the window became or stayed too small.
    std::optional<std::string> takeNotice();
    // The bytes that blank the window outside the page, once after a resize
    // into a window larger than the page; empty otherwise. They leave the
    // pen and the cursor anywhere: a repaint follows.
    std::string takeClearing();

  private:
    std::optional<WindowSize> window_;
    bool noticeDue_ = false;
    bool clearingDue_ = false;
};

}  // namespace morrowg1::console
