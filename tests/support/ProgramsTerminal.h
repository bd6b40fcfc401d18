// A running program's terminal as another process (the shell, a window
// manager, a terminal's reflow) reaches it: through the program's own
// standard output.
#pragma once

#include <sys/types.h>

#include <string_view>

#include "console/interfaces/FileDescriptor.h"

namespace morrowg1::console {

// Not open when the program's standard output cannot be opened.
FileDescriptor openProgramsTerminal(pid_t program);

// The bytes shown on the program's terminal behind its back; false unless
// every one was written.
bool writeAsAnotherProcess(pid_t program, std::string_view bytes);

}  // namespace morrowg1::console
