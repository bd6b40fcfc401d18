// The tool's command line, taken apart before anything is read or written.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace morrowg1::picture {

struct HelpRequest {};

struct ConvertRequest {
    std::optional<std::string> from;  // a format name, as given
    std::optional<std::string> to;
    std::string input;
    std::string output;
};

struct ShowRequest {
    std::optional<std::string> from;
    std::string input;
};

struct CheckRequest {
    std::string input;
};

// What is wrong with the command line, as one sentence.
struct UsageError {
    std::string message;
};

using Command = std::variant<HelpRequest, ConvertRequest, ShowRequest, CheckRequest, UsageError>;

// The words after the program's name.
Command parseCommandLine(const std::vector<std::string>& words);

}  // namespace morrowg1::picture
