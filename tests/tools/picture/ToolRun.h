// The picture tool run as a person runs it from a shell: in a folder, with
// arguments, standard input empty, and what it printed and its exit status
// taken back.
#pragma once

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

}  // namespace morrowg1::picture
