// What the window's module offers the program that loads it: one object,
// found by name, whose function opens the window. Program and module are
// built together from the same sources, so they share these types.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "window/WindowSupport.h"

namespace morrowg1::window {

inline constexpr const char* kWindowModuleFile = "morrowg1-window.so";
inline constexpr const char* kWindowModuleEntry = "morrowg1_window_module";

using OpenedWindow = std::variant<std::unique_ptr<IntroWindow>, std::string>;

struct WindowModule {
    // The window with its display and keys, or why it cannot be opened.
    OpenedWindow (*openWindow)();
};

}  // namespace morrowg1::window
