// The window's module: its entry, the one name the program looks up in it.
#include "window/WindowModule.h"

#include "window/SdlIntroWindow.h"

extern "C" {
extern const morrowg1::window::WindowModule morrowg1_window_module;
const morrowg1::window::WindowModule morrowg1_window_module{&morrowg1::window::openSdlIntroWindow};
}
