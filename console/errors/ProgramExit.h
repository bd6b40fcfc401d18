// Both program ends unwind to main with this, so every guard on the way out
// (terminal modes, open files) is undone by its destructor.
#pragma once

namespace morrowg1::console {

struct ProgramExit {
    int status = 0;
};

inline constexpr int kNormalExitStatus = 0;
inline constexpr int kErrorExitStatus = 1;

}  // namespace morrowg1::console
