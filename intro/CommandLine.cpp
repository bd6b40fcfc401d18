/*
 * Turns the argument list into a reply of two texts and an exit status, then prints it.
 * replyToArguments decides without touching a stream, looking each argument up in one table;
 * answerCommandLine drops the program name, writes the reply and returns its status. An empty
 * optional passes through both and lets the caller go on to the intro.
 */
#include "intro/CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "console/errors/ProgramExit.h"

namespace morrowg1::intro {

namespace {

constexpr std::string_view kProgramName = "morrowg1";
constexpr std::string_view kVersion = MORROWG1_VERSION;

constexpr std::string_view kUsage =
    "Usage: morrowg1 [--help | --version]\n"
    "\n"
    "Shows a re-creation of the 1993 Morrowgloom intro on an 80 x 25 colour\n"
    "text terminal: a title picture, a two-page story over a second picture,\n"
    "a closing picture and the credits. It reads the pictures zor1.bin,\n"
    "zor2.bin and zor3.bin from the current directory.\n"
    "\n"
    "Keys: every screen waits for any key, five in all; Ctrl+C is a key like\n"
    "any other. With standard input from a file or pipe, each byte is a key.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Exit status: 0 after the last screen or at the end of redirected input,\n"
    "1 after an error report (a picture that cannot be loaded) or when the\n"
    "terminal fails, 2 for an unknown argument.\n";

enum class Request { usage, version };

struct Option {
    std::string_view spelling;
    Request request;
};

// Two spellings can share a request. A new one needs a row here and its own line in kUsage, which
// is not built from this table.
constexpr std::array<Option, 3> kOptions = {{
    {"--help", Request::usage},
    {"-h", Request::usage},
    {"--version", Request::version},
}};

std::optional<Request> requestOf(std::string_view argument) {
    const auto found = std::find_if(kOptions.begin(), kOptions.end(),
                                    [argument](const Option& o) { return o.spelling == argument; });
    return found == kOptions.end() ? std::nullopt : std::optional(found->request);
}

CommandLineReply unknownArgument(std::string_view argument) {
    std::string message(kProgramName);
    message += ": unknown argument '";
    message += argument;
    message += "' (try --help)\n";
    return {"", message, kUsageExitStatus};
}

CommandLineReply replyTo(Request request) {
    if (request == Request::version) {
        std::string line(kProgramName);
        line += ' ';
        line += kVersion;
        line += '\n';
        return {line, "", console::kNormalExitStatus};
    }
    return {std::string(kUsage), "", console::kNormalExitStatus};
}

// The flush matters because a buffered write can succeed and fail only when the buffer is emptied.
// An empty text counts as printed if the flush succeeds.
bool printed(std::string_view text, std::FILE* stream) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

}  // namespace

std::optional<CommandLineReply> replyToArguments(std::span<const char* const> arguments) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    // Every argument is checked before the first is answered: "--help foo" is refused with status
    // 2 and prints no help, while "--version --help" prints the version.
    for (const char* argument : arguments) {
        if (!requestOf(argument)) {
            return unknownArgument(argument);
        }
    }
    return replyTo(*requestOf(arguments.front()));
}

std::optional<int> answerCommandLine(int argc, const char* const argv[]) {
    const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
    // argc can be 0, and subspan(1) of an empty span is undefined, so an empty list is passed on
    // as it is.
    const std::optional<CommandLineReply> reply =
        replyToArguments(arguments.empty() ? arguments : arguments.subspan(1));
    if (!reply) {
        return std::nullopt;
    }
    // Help sent to a full disk or a closed pipe has not been given.
    if (!printed(reply->standardOutput, stdout)) {
        std::fprintf(stderr, "%s: cannot write to standard output\n", kProgramName.data());
        return console::kErrorExitStatus;
    }
    // The result is ignored, so a failed write to standard error leaves the exit status unchanged.
    printed(reply->standardError, stderr);
    return reply->exitStatus;
}

}  // namespace morrowg1::intro
