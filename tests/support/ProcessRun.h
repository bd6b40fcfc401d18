// A command-line program run to its end with its output captured, for
// tests of tools whose output is files and lines of text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morrowg1::console {

struct ProcessResult {
    int exitStatus = -1;  // -1 when a signal ended it
    std::string standardOutput;
    std::string standardError;
};

struct ProcessLimits {
    // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored so that writes past it fail
    // as on a full disk.
    std::optional<long> fileSizeLimit;
};

ProcessResult runProcess(const std::vector<std::string>& arguments, ProcessLimits limits = {});

}  // namespace morrowg1::console
