// The test's own connection to the X server: finds the program's window by
// its title, takes screenshots of it, and does to it what a window manager
// and a person would: close it, resize it, type at it (through xdotool).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/PtyRun.h"
#include "tests/support/PngReading.h"

struct _XDisplay;

namespace morrowg1::e2e {

using XWindowId = unsigned long;

struct WindowSize {
    int width = 0;
    int height = 0;
};

class XClient {
  public:
    // Throws std::runtime_error when the server cannot be reached.
    explicit XClient(std::string displayName);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // A window on the screen with this title; empty when none is there by
    // the deadline.
    std::optional<XWindowId> waitForWindow(std::string_view title,
                                           std::chrono::milliseconds deadline = kGenerousDeadline);
    bool windowExists(XWindowId window);
    WindowSize sizeOf(XWindowId window);
    console::RgbPicture screenshot(XWindowId window);
    // Part of the window only: from (x, y), so wide and so high.
    console::RgbPicture screenshot(XWindowId window, int x, int y, int width, int height);

    // As a window manager's close button: WM_DELETE_WINDOW.
    void askToClose(XWindowId window);
    // Moves it to the top left too.
    void resize(XWindowId window, int width, int height);
    // The pointer over the window shows no pixel.
    bool pointerHiddenOver(XWindowId window);

    // Keys by xdotool's names ("space", "F1", "ctrl+c"), one after another,
    // typed into the window as a person types them.
    void typeKeys(XWindowId window, const std::vector<std::string>& keys);
    // The same in two steps: with no window manager, keys go to the window
    // under the pointer.
    void pointAt(XWindowId window);
    void pressKeys(const std::vector<std::string>& keys);

  private:
    std::optional<XWindowId> findWindow(std::string_view title);

    std::string displayName_;
    _XDisplay* display_ = nullptr;
};

}  // namespace morrowg1::e2e
