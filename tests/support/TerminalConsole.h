// A console on an emulated terminal, keys typed on it, everything on the
// fake clock: what a person at the terminal would see and type, in-process.
// Its pictures are in memory.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "console/Console.h"
#include "console/display/TerminalDisplay.h"
#include "console/images/PicturesInMemory.h"
#include "console/input/TerminalKeys.h"
#include "console/report/ErrorPrompt.h"
#include "tests/support/FakePlatform.h"

namespace morrowg1::console {

struct TerminalConsole {
    // The terminal shows `before` when the program starts; a window of a
    // known size says so from the start.
    explicit TerminalConsole(std::string_view before = "",
                             std::optional<WindowSize> window = std::nullopt)
        : terminal(clock), console(partsFor(before, window)) {}

    ConsoleParts partsFor(std::string_view before, std::optional<WindowSize> window) {
        if (window) {
            terminal.resize(*window);
            terminal.takeRepaintRequest();
        }
        terminal.screen.feed(before);
        auto keys = std::make_unique<TerminalKeys>(terminal, clock, true);
        auto errorReport = std::make_unique<ErrorPrompt>(*keys, clock);
        Keyboard& keyboard = keys->keyboard();
        return ConsoleParts{
            .makeDisplay =
                [this, &keyboard](TextScreen& page) {
                    return std::make_unique<TerminalDisplay>(
                        terminal, clock, TerminalCapabilities{ColourMode::Standard16}, page,
                        &keyboard);
                },
            .keys = std::move(keys),
            .pictures = pictures,
            .errorReport = std::move(errorReport),
        };
    }

    FakeClock clock;
    EmulatedTerminal terminal;
    StringOutput output;
    PicturesInMemory pictures;
    Console console;
};

}  // namespace morrowg1::console
