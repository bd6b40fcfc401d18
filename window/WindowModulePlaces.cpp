/*
 * Builds the candidate paths for the module from the running program's own location, without
 * checking that a file exists at them.
 */
#include "window/WindowModulePlaces.h"

#include <system_error>

#include "window/WindowModule.h"

namespace morrowg1::window {

namespace {

// The install's folder of the module, from the folder of the program.
constexpr const char* kInstalledFromProgram = MORROWG1_WINDOW_MODULE_FROM_PROGRAM;

}  // namespace

std::vector<std::filesystem::path> windowModulePlaces() {
    std::error_code error;
    // Linux's link to the running executable, so the working directory does not matter.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path folder = program.parent_path();
    std::vector<std::filesystem::path> places{folder / kWindowModuleFile};
    // Resolves any ".." in the text alone, so equal places compare equal below and are listed
    // once.
    const std::filesystem::path installed =
        (folder / kInstalledFromProgram / kWindowModuleFile).lexically_normal();
    if (installed != places.front()) {
        places.push_back(installed);
    }
    return places;
}

}  // namespace morrowg1::window
