// A build without SDL: the program shows the intro on terminals only.
#include "window/WindowSupport.h"

namespace morrowg1::window {

bool windowSupported() {
    return false;
}

std::variant<std::unique_ptr<IntroWindow>, std::string> openWindow() {
    return std::string("this build has no window support");
}

}  // namespace morrowg1::window
