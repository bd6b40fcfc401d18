// The program's entry: answers its few options, finds its pictures, chooses
// where the intro is shown, takes hold of the terminal or opens the window,
// hands the console its parts, runs the intro, and hands everything back on
// the way out, by destructors, however the run ends.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <variant>

#include "console/Console.h"
#include "console/errors/ProgramExit.h"
#include "intro/IntroSequence.h"
#include "platform/DisplayProbe.h"
#include "platform/PosixPictureSource.h"
#include "platform/PosixPlatform.h"
#include "program/CommandLine.h"
#include "program/ConsoleServices.h"
#include "program/ConsoleWiring.h"
#include "program/DisplayChoice.h"
#include "program/PicturesFolder.h"
#include "window/WindowSupport.h"

using namespace morrowg1::console;
using morrowg1::intro::IntroSequence;
using morrowg1::platform::DisplayProbe;
using morrowg1::platform::PosixPictureSource;
using morrowg1::platform::PosixPlatform;
using morrowg1::platform::probeProgramDisplays;
using morrowg1::program::ConsoleServices;
using morrowg1::program::DisplayChoice;
using morrowg1::program::partsInWindow;
using morrowg1::program::partsOnTerminal;
using morrowg1::window::IntroWindow;

namespace {

void runIntro(Console& console) {
    ConsoleServices services(console);
    IntroSequence(console.screen(), console, services);
}

int runOnTerminal() {
    PosixPlatform platform;
    PosixPictureSource pictures;
    Console console(partsOnTerminal(platform, pictures));
    runIntro(console);
    return kNormalExitStatus;
}

int runInWindow(IntroWindow& window, bool inputRedirected) {
    PosixPlatform platform(false);
    PosixPictureSource pictures;
    Console console(partsInWindow(window, platform, pictures, inputRedirected));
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
    return runInWindow(*std::get<std::unique_ptr<IntroWindow>>(window), probe.inputRedirected);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before the platform exists, so the terminal is never touched.
    const auto answer =
        morrowg1::program::answerCommandLine(argc, argv, morrowg1::window::windowSupported());
    if (const int* status = std::get_if<int>(&answer)) {
        return *status;
    }
    morrowg1::program::enterPicturesFolder();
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
