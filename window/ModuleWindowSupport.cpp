// A build with a window: the window's module is loaded when a window is
// opened, and only then, so that a run on a terminal maps none of SDL's
// libraries.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "window/WindowModule.h"
#include "window/WindowModulePlaces.h"
#include "window/WindowSupport.h"

namespace morrowg1::window {

namespace {

std::string missingModule(const std::vector<std::filesystem::path>& places) {
    if (places.empty()) {
        return "no window library: the program cannot tell which folder it is in";
    }
    std::string message = std::string("no window library: ") + kWindowModuleFile;
    message += places.size() == 1 ? " is not in " : " is neither in ";
    message += places.front().parent_path().string();
    for (auto place = places.begin() + 1; place != places.end(); ++place) {
        message += " nor in " + place->parent_path().string();
    }
    return message;
}

std::string loadFailure() {
    const char* reason = dlerror();
    return std::string("cannot load the window library: ") +
           (reason != nullptr ? reason : "no reason given");
}

// The module stays to the end of the process, as the window it opens does
// (see SdlWindow): SDL's threads run its code until then.
OpenedWindow openFrom(const std::filesystem::path& module) {
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return loadFailure();
    }
    const auto* entry = static_cast<const WindowModule*>(dlsym(handle, kWindowModuleEntry));
    if (entry == nullptr) {
        std::string failure = loadFailure();
        dlclose(handle);
        return failure;
    }
    return entry->openWindow();
}

}  // namespace

bool windowSupported() {
    return true;
}

std::variant<std::unique_ptr<IntroWindow>, std::string> openWindow() {
    const std::vector<std::filesystem::path> places = windowModulePlaces();
    for (const std::filesystem::path& place : places) {
        std::error_code error;
        if (std::filesystem::exists(place, error)) {
            return openFrom(place);
        }
    }
    return missingModule(places);
}

}  // namespace morrowg1::window
