// The program's entry: takes hold of the terminal, runs the intro, and hands
// everything back on the way out, by destructors, however the run ends.
#include <cstdio>
#include <exception>

#include "console/Console.h"
#include "console/errors/ProgramExit.h"
#include "intro/IntroSequence.h"
#include "platform/PosixPlatform.h"

int main() {
    using namespace morrowg1::console;
    try {
        PosixPlatform platform;
        Console console(platform.setup());
        morrowg1::intro::IntroSequence(console);
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (const std::exception& error) {
        // The platform is gone by now, so the terminal is back in its own
        // modes and the message reads as an ordinary line.
        std::fprintf(stderr, "morrowg1: %s\n", error.what());
        return kErrorExitStatus;
    }
}
