/*
 * Reaches the terminal of a running program by opening its standard output through /proc.
 */
#include "tests/support/ProgramsTerminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace morrowg1::console {

FileDescriptor openProgramsTerminal(pid_t program) {
    const std::string path = "/proc/" + std::to_string(program) + "/fd/1";
    // O_NOCTTY keeps the terminal from becoming the caller's controlling terminal.
    return FileDescriptor(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
}

bool writeAsAnotherProcess(pid_t program, std::string_view bytes) {
    const FileDescriptor terminal = openProgramsTerminal(program);
    if (!terminal.isOpen()) {
        return false;
    }
    while (!bytes.empty()) {
        // A write may take only part of the bytes; the rest goes out on the next turn.
        const ssize_t count = ::write(terminal.get(), bytes.data(), bytes.size());
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace morrowg1::console
