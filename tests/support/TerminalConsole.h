// A console on an emulated terminal, keys typed on it, everything on the
// fake clock: what a person at the terminal would see and type, in-process.
#pragma once

#include <string_view>

#include "console/Console.h"
#include "tests/support/FakePlatform.h"

namespace morrowg1::console {

struct TerminalConsole {
    // The terminal shows `before` when the program starts; a window of a
    // known size says so from the start.
    explicit TerminalConsole(std::string_view before = "",
                             std::optional<WindowSize> window = std::nullopt)
        : terminal(clock), console(setupFor(before, window)) {}

    ConsoleSetup setupFor(std::string_view before, std::optional<WindowSize> window) {
        if (window) {
            terminal.resize(*window);
            terminal.takeRepaintRequest();
        }
        terminal.screen.feed(before);
        return ConsoleSetup{
            clock, &terminal, terminal, true, output, true, {ColourMode::Standard16}};
    }

    FakeClock clock;
    EmulatedTerminal terminal;
    StringOutput output;
    Console console;
};

}  // namespace morrowg1::console
