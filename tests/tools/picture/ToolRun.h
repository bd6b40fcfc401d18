// The picture tool run as a person runs it from a shell: in a folder, with
// arguments, standard input empty, and what it printed and its exit status
// taken back.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace morrowg1::picture {

struct ToolOutcome {
    bool exited = false;  // false when a signal ended it
    int status = -1;      // the exit status, or the signal
    std::string standardOutput;
    std::string standardError;
};

ToolOutcome runTool(const std::filesystem::path& binary, const std::filesystem::path& folder,
                    const std::vector<std::string>& arguments);

// Where a tool started and not waited for writes what it prints.
struct ToolStreams {
    std::filesystem::path output = "/dev/null";
    std::filesystem::path error = "/dev/null";
};

// The tool started in the folder, for a test that stops it or waits for it
// itself; throws where it cannot start.
pid_t startTool(const std::filesystem::path& binary, const std::filesystem::path& folder,
                const std::vector<std::string>& arguments, const ToolStreams& streams = {});

}  // namespace morrowg1::picture
