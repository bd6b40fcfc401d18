// The program's entry: answers its few options, or takes hold of the
// terminal, puts the console together from the platform's pieces, runs the
// intro, and hands everything back on the way out, by destructors, however
// the run ends.
#include <cstdio>
#include <exception>

#include "console/Console.h"
#include "console/errors/ProgramExit.h"
#include "intro/CommandLine.h"
#include "intro/ConsoleServices.h"
#include "intro/IntroSequence.h"
#include "platform/PosixPlatform.h"

using namespace morrowg1::console;
using morrowg1::intro::ConsoleServices;
using morrowg1::intro::IntroSequence;

namespace {

// Keys typed at the terminal when standard input is one, else the redirected
// input; the page shown on the display when there is one.
ConsoleSetup consoleOn(PosixPlatform& platform) {
    Terminal* keyboard = platform.keyboard();
    return ConsoleSetup{
        .clock = platform.clock(),
        .display = platform.display(),
        .keyInput = keyboard != nullptr ? *keyboard : platform.standardInput(),
        .keysFromConsole = keyboard != nullptr,
        .standardOutput = platform.standardOutput(),
        .outputIsConsole = platform.standardOutputIsTerminal(),
        .capabilities = platform.capabilities(),
    };
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before the platform exists, so the terminal is never touched.
    if (const auto status = morrowg1::intro::answerCommandLine(argc, argv)) {
        return *status;
    }
    try {
        PosixPlatform platform;
        Console console(consoleOn(platform));
        ConsoleServices services(console);
        IntroSequence(console.screen(), console, services);
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (const std::exception& error) {
        // The platform is gone by now, so the terminal is back in its own
        // modes and the message reads as an ordinary line.
        std::fprintf(stderr, "morrowg1: %s\n", error.what());
        return kErrorExitStatus;
    }
}
