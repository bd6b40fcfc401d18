// The program's entry: answers its few options, chooses where the intro is
// shown, takes hold of the terminal or opens the window, puts the console
// together from the platform's pieces, runs the intro, and hands everything
// back on the way out, by destructors, however the run ends.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <variant>

#include "console/Console.h"
#include "console/errors/ProgramExit.h"
#include "intro/IntroSequence.h"
#include "platform/DisplayProbe.h"
#include "platform/PosixPlatform.h"
#include "program/CommandLine.h"
#include "program/ConsoleServices.h"
#include "program/DisplayChoice.h"
#include "window/WindowSupport.h"

using namespace morrowg1::console;
using morrowg1::intro::IntroSequence;
using morrowg1::platform::DisplayProbe;
using morrowg1::platform::PosixPlatform;
using morrowg1::platform::probeProgramDisplays;
using morrowg1::program::ConsoleServices;
using morrowg1::program::DisplayChoice;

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

// The window is the console: keys are typed there unless standard input is
// a file or a pipe, and the error report is written into its page.
ConsoleSetup consoleIn(ConsoleDevices& window, PosixPlatform& platform, bool inputRedirected) {
    return ConsoleSetup{
        .clock = platform.clock(),
        .keyInput = platform.standardInput(),
        .keysFromConsole = !inputRedirected,
        .standardOutput = platform.standardOutput(),
        .outputIsConsole = true,
        .capabilities = {},
        .devices = &window,
    };
}

void runIntro(Console& console) {
    ConsoleServices services(console);
    IntroSequence(console.screen(), console, services);
}

int runOnTerminal() {
    PosixPlatform platform;
    Console console(consoleOn(platform));
    runIntro(console);
    return kNormalExitStatus;
}

int runInWindow(ConsoleDevices& window, bool inputRedirected) {
    PosixPlatform platform(false);
    Console console(consoleIn(window, platform, inputRedirected));
    runIntro(console);
    return kNormalExitStatus;
}

// Asked for, a window that cannot open is an error; chosen because the
// program came from a desktop, it leaves the program as it would be without.
int run(bool windowAsked) {
    const DisplayProbe probe = probeProgramDisplays();
    const DisplayChoice choice = morrowg1::program::chooseDisplay({
        .windowAsked = windowAsked,
        .windowSupported = morrowg1::window::windowSupported(),
        .terminalPresent = probe.terminalPresent,
        .graphicalDisplay = probe.graphicalDisplay,
        .inputRedirected = probe.inputRedirected,
    });
    if (choice != DisplayChoice::Window) {
        return runOnTerminal();
    }
    auto window = morrowg1::window::openWindow();
    if (const auto* error = std::get_if<std::string>(&window)) {
        if (!windowAsked) {
            return runOnTerminal();
        }
        std::fprintf(stderr, "morrowg1: %s\n", error->c_str());
        return kErrorExitStatus;
    }
    return runInWindow(*std::get<std::unique_ptr<ConsoleDevices>>(window), probe.inputRedirected);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before the platform exists, so the terminal is never touched.
    const auto answer =
        morrowg1::program::answerCommandLine(argc, argv, morrowg1::window::windowSupported());
    if (const int* status = std::get_if<int>(&answer)) {
        return *status;
    }
    try {
        return run(std::get<morrowg1::program::RunRequest>(answer).window);
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (const std::exception& error) {
        // The platform is gone by now, so the terminal is back in its own
        // modes and the message reads as an ordinary line.
        std::fprintf(stderr, "morrowg1: %s\n", error.what());
        return kErrorExitStatus;
    }
}
