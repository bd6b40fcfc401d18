// The window the intro can be shown in, where the build has one. Nothing
// here needs the window library, so the program builds without it.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "console/ConsoleDevices.h"

namespace morrowg1::window {

// False in a build without SDL: then no window can open.
bool windowSupported();

// The window with its display and keys, or why it cannot be opened.
std::variant<std::unique_ptr<console::ConsoleDevices>, std::string> openWindow();

}  // namespace morrowg1::window
