/*
 * Turns the arguments into either a request to run or a finished reply. answerCommandLine drops
 * the program's name and passes the rest to readArguments, which decides without printing
 * anything: a reply carries the text for each stream and an exit status. answerCommandLine then
 * prints that reply and returns the status, or hands the run request on to its caller.
 */
#include "program/CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "console/errors/ProgramExit.h"

namespace morrowg1::program {

namespace {

constexpr std::string_view kProgramName = "morrowg1";
constexpr std::string_view kVersion = MORROWG1_VERSION;

// Ends inside the --window entry: usage() adds one of the two notes below as its next line, so
// their indentation has to match the description column here.
constexpr std::string_view kUsageHead =
    "Usage: morrowg1 [--window] [--help | --version]\n"
    "\n"
    "Shows a re-creation of the 1993 Morrowgloom intro on an 80 x 25 colour\n"
    "text terminal, or in a window: a title picture, a two-page story over a\n"
    "second picture, a closing picture and the credits. It reads zor1.bin,\n"
    "zor2.bin and zor3.bin from the current directory, else its installed ones.\n"
    "\n"
    "Keys: every screen waits for any key, five in all; Ctrl+C is a key like\n"
    "any other. With standard input from a file or pipe, each byte is a key.\n"
    "\n"
    "Options:\n"
    "  --window       show it in a window with the PC's own font and colours;\n";

constexpr std::string_view kWindowByItself =
    "                 started from a desktop, with no terminal, it opens one anyway\n";
// Without a window there is nothing to open by itself either.
constexpr std::string_view kNoWindowNote =
    "                 not in this build, which has no window support\n";

constexpr std::string_view kUsageTail =
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Exit status: 0 after the last screen or at the end of redirected input,\n"
    "1 after an error report (a picture that cannot be loaded) or when the\n"
    "terminal or window fails, 2 for an unknown argument (or --window in a\n"
    "build without window support).\n";

enum class Request { usage, version, window };

struct Option {
    std::string_view spelling;
    Request request;
};

// The size must equal the number of rows: a spare slot would hold an empty spelling and
// Request::usage, so an empty argument would print the help.
constexpr std::array<Option, 4> kOptions = {{
    {"--help", Request::usage},
    {"-h", Request::usage},
    {"--version", Request::version},
    {"--window", Request::window},
}};

// Only a whole spelling matches: "--win" and "--window=1" are both unknown.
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

CommandLineReply noWindowSupport() {
    std::string message(kProgramName);
    message += ": this build has no window support\n";
    return {"", message, kUsageExitStatus};
}

std::string usage(bool windowSupported) {
    std::string text(kUsageHead);
    text += windowSupported ? kWindowByItself : kNoWindowNote;
    text += kUsageTail;
    return text;
}

// Anything but version gets the usage text; readArguments never passes window here.
CommandLineReply replyTo(Request request, bool windowSupported) {
    if (request == Request::version) {
        std::string line(kProgramName);
        line += ' ';
        line += kVersion;
        line += '\n';
        return {line, "", console::kNormalExitStatus};
    }
    return {usage(windowSupported), "", console::kNormalExitStatus};
}

// The flush matters: fwrite may only fill the buffer, and a full disk then shows up when it is
// emptied. An empty text counts as printed, since zero bytes written equals zero asked.
bool printed(std::string_view text, std::FILE* stream) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

}  // namespace

std::variant<CommandLineReply, RunRequest> readArguments(std::span<const char* const> arguments,
                                                         bool windowSupported) {
    RunRequest run;
    // Every argument is checked before any is answered, so "--help --bogus" reports --bogus
    // instead of printing the help.
    for (const char* argument : arguments) {
        if (!requestOf(argument)) {
            return unknownArgument(argument);
        }
    }
    // The first help or version request wins: "--window --version --help" prints the version
    // alone. The dereference relies on the pass above having turned unknown arguments away.
    for (const char* argument : arguments) {
        const Request request = *requestOf(argument);
        if (request != Request::window) {
            return replyTo(request, windowSupported);
        }
        run.window = true;
    }
    // Tested only after the loop, so "--window --help" still prints the help in a build without
    // window support.
    if (run.window && !windowSupported) {
        return noWindowSupport();
    }
    return run;
}

std::variant<int, RunRequest> answerCommandLine(int argc, const char* const argv[],
                                                bool windowSupported) {
    const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
    // argc may be 0, and subspan(1) of an empty span is undefined.
    const auto answer =
        readArguments(arguments.empty() ? arguments : arguments.subspan(1), windowSupported);
    if (const auto* run = std::get_if<RunRequest>(&answer)) {
        return *run;
    }
    const auto& reply = std::get<CommandLineReply>(answer);
    // Help sent to a full disk or a closed pipe has not been given.
    if (!printed(reply.standardOutput, stdout)) {
        // data() can serve %s because kProgramName views a whole literal, which ends in a null
        // byte.
        std::fprintf(stderr, "%s: cannot write to standard output\n", kProgramName.data());
        return console::kErrorExitStatus;
    }
    // A failure here has nowhere left to be reported; the exit status still tells the caller.
    printed(reply.standardError, stderr);
    return reply.exitStatus;
}

}  // namespace morrowg1::program
