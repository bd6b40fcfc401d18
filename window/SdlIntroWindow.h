// The intro's window through SDL, with the display and the keys the console
// makes from it.
#pragma once

#include "window/WindowModule.h"

namespace morrowg1::window {

OpenedWindow openSdlIntroWindow();

}  // namespace morrowg1::window
