// The few arguments the program answers before it takes hold of the
// terminal: help, version, and a refusal of anything else.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace morrowg1::intro {

inline constexpr int kUsageExitStatus = 2;

struct CommandLineReply {
    std::string standardOutput;
    std::string standardError;
    int exitStatus = 0;
};

// Empty when there are no arguments: the intro runs. Every argument must be
// one the program knows; then the first one says what to print.
std::optional<CommandLineReply> replyToArguments(std::span<const char* const> arguments);

// Prints the reply to the arguments after the program name, if there is
// one, and gives its exit status.
std::optional<int> answerCommandLine(int argc, const char* const argv[]);

}  // namespace morrowg1::intro
