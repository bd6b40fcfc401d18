// The few arguments the program answers before it takes hold of the
// terminal: help, version, and a refusal of anything else; and the one that
// says how the intro runs, --window.
#pragma once

#include <span>
#include <string>
#include <variant>

namespace morrowg1::program {

inline constexpr int kUsageExitStatus = 2;

struct CommandLineReply {
    std::string standardOutput;
    std::string standardError;
    int exitStatus = 0;
};

// How the intro is to run.
struct RunRequest {
    bool window = false;

    friend bool operator==(const RunRequest&, const RunRequest&) = default;
};

// The intro runs when there are no arguments, or only --window in a build
// that can open a window. Every argument must be one the program knows;
// then the first of --help and --version says what to print.
std::variant<CommandLineReply, RunRequest> readArguments(std::span<const char* const> arguments,
                                                         bool windowSupported);

// Prints the reply to the arguments after the program name, if there is
// one, and gives its exit status; else how the intro is to run.
std::variant<int, RunRequest> answerCommandLine(int argc, const char* const argv[],
                                                bool windowSupported);

}  // namespace morrowg1::program
