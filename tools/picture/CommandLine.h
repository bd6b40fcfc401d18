// The tool's command line, taken apart before anything is read or written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morrowg1::picture {

enum class Subcommand { convert, show, png, check };

std::string_view nameOf(Subcommand subcommand);
std::optional<Subcommand> subcommandNamed(std::string_view name);

// The whole manual, or one subcommand's page of it.
struct HelpRequest {
    std::optional<Subcommand> subcommand;
};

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

// The tool's name and version, for --version.
struct VersionRequest {};

// png's options are its own: its words go to it as they are.
struct PngRequest {
    std::vector<std::string> words;  // after "png"
};

// What is wrong with the command line, as one sentence, and the subcommand
// whose help tells how it goes; none when there is no subcommand to go by.
struct UsageError {
    std::string message;
    std::optional<Subcommand> subcommand;
};

using Command = std::variant<HelpRequest, VersionRequest, ConvertRequest, ShowRequest, CheckRequest,
                             PngRequest, UsageError>;

// The words after the program's name.
Command parseCommandLine(const std::vector<std::string>& words);

}  // namespace morrowg1::picture
