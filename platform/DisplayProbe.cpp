/*
 * Answers three questions about the surroundings: can a terminal be reached, is a display variable
 * set, and does standard input come from a file, pipe or socket. probeDisplays works only from the
 * sources it is handed; probeProgramDisplays first fills them from the environment and the
 * struct's defaults.
 */
#include "platform/DisplayProbe.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "console/interfaces/FileDescriptor.h"

namespace morrowg1::platform {

namespace {

bool isTerminal(int descriptor) {
    return descriptor >= 0 && ::isatty(descriptor) == 1;
}

// O_NOCTTY: a process without a controlling terminal must not gain one by
// looking for it.
bool controllingTerminalOpens(const char* path) {
    if (path == nullptr) {
        return false;
    }
    const console::FileDescriptor opened(::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC));
    return isTerminal(opened.get());
}

// A variable set to the empty string counts as not set.
bool named(const char* value) {
    return value != nullptr && *value != '\0';
}

}  // namespace

bool isFileOrPipe(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return false;
    }
    return S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
}

DisplayProbe probeDisplays(const ProbeSources& sources) {
    // The tests stop at the first yes, so the controlling terminal is opened only when neither
    // standard stream is a terminal.
    return DisplayProbe{
        .terminalPresent = isTerminal(sources.standardInput) ||
                           isTerminal(sources.standardOutput) ||
                           controllingTerminalOpens(sources.controllingTerminalPath),
        .graphicalDisplay = named(sources.x11Display) || named(sources.waylandDisplay),
        .inputRedirected = isFileOrPipe(sources.standardInput),
    };
}

DisplayProbe probeProgramDisplays() {
    ProbeSources sources;
    sources.x11Display = std::getenv("DISPLAY");
    sources.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    return probeDisplays(sources);
}

}  // namespace morrowg1::platform
