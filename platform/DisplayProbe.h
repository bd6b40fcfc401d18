// What the program finds around it when it starts, to choose where the
// intro is shown: a terminal, a graphical display, input from a file or
// pipe. Looks only; nothing is opened for good or changed.
#pragma once

#include <unistd.h>

namespace morrowg1::platform {

struct ProbeSources {
    int standardInput = STDIN_FILENO;
    int standardOutput = STDOUT_FILENO;
    const char* controllingTerminalPath = "/dev/tty";
    // The values of DISPLAY and WAYLAND_DISPLAY; null when not set.
    const char* x11Display = nullptr;
    const char* waylandDisplay = nullptr;
};

struct DisplayProbe {
    bool terminalPresent = false;
    bool graphicalDisplay = false;
    bool inputRedirected = false;
};

DisplayProbe probeDisplays(const ProbeSources& sources);
// The program's own streams, controlling terminal and environment.
DisplayProbe probeProgramDisplays();

// A regular file, a pipe or a socket: bytes to read as keys.
bool isFileOrPipe(int descriptor);

}  // namespace morrowg1::platform
