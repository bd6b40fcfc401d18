// The window the intro can be shown in, where the build has one. Nothing
// here needs the window library, so the program builds without it.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "console/display/Display.h"
#include "console/input/TypedKeys.h"
#include "console/interfaces/Clock.h"
#include "console/page/TextScreen.h"

namespace morrowg1::window {

// An open window: the console's display and the keys typed in it, each
// made once. It stays open as long as this lives.
class IntroWindow {
  public:
    virtual ~IntroWindow() = default;

    // Shows the page, which must outlive the display.
    virtual std::unique_ptr<console::Display> makeDisplay(console::TextScreen& page,
                                                          console::Clock& clock) = 0;
    virtual std::unique_ptr<console::TypedKeys> makeKeys(console::Clock& clock) = 0;
};

// False in a build without SDL: then no window can open.
bool windowSupported();

// The window, or why it cannot be opened.
std::variant<std::unique_ptr<IntroWindow>, std::string> openWindow();

}  // namespace morrowg1::window
