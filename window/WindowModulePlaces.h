// Where the program looks for the window's module, in order: beside the
// program, where the build leaves it, then where an install puts it,
// relative to the program's own folder so that a moved install still finds
// it. None when the program cannot tell where it is.
#pragma once

#include <filesystem>
#include <vector>

namespace morrowg1::window {

std::vector<std::filesystem::path> windowModulePlaces();

}  // namespace morrowg1::window
