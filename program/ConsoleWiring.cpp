/*
 * Builds the set of parts a console is made from, in one form for a terminal and one for a window.
 * In both, the source of keys is settled first, because the display and the error report depend on
 * whether anyone can type. The display is handed over as a maker, called later with the page it is
 * to show, so what the maker captures has to live until then.
 */
#include "program/ConsoleWiring.h"

#include <memory>
#include <utility>

#include "console/display/NoDisplay.h"
#include "console/display/TerminalDisplay.h"
#include "console/input/RedirectedKeys.h"
#include "console/input/TerminalKeys.h"
#include "console/report/ErrorPrompt.h"
#include "console/report/LineReport.h"

namespace morrowg1::program {

namespace {

using console::Clock;
using console::ConsoleParts;
using console::DisplayMaker;
using console::Keyboard;
using console::TextScreen;

// The terminal answers its display's queries among the keys typed on it,
// when keys are typed there; else the display reads them itself.
DisplayMaker displayOnTerminal(platform::PosixPlatform& platform, Keyboard* typedKeys) {
    Clock& clock = platform.clock();
    console::Terminal* terminal = platform.display();
    if (terminal == nullptr) {
        return [&clock](TextScreen&) { return std::make_unique<console::NoDisplay>(clock); };
    }
    // The terminal and the clock are held by address and belong to the platform, while the
    // capabilities are copied into the maker.
    return [terminal, &clock, capabilities = platform.capabilities(), typedKeys](TextScreen& page) {
        return std::make_unique<console::TerminalDisplay>(*terminal, clock, capabilities, page,
                                                          typedKeys);
    };
}

// With keys from a file or pipe, nobody at the console is asked for a key.
std::unique_ptr<console::ReportDestination> reportOnTerminal(platform::PosixPlatform& platform,
                                                             console::TypedKeys* typedKeys) {
    // This test comes first: with standard output elsewhere the report is plain lines, even when
    // keys are typed.
    if (!platform.standardOutputIsTerminal()) {
        return std::make_unique<console::LineReport>(platform.standardOutput());
    }
    if (typedKeys == nullptr) {
        return std::make_unique<console::ErrorPrompt>();
    }
    return std::make_unique<console::ErrorPrompt>(*typedKeys, platform.clock());
}

}  // namespace

ConsoleParts partsOnTerminal(platform::PosixPlatform& platform, console::PictureSource& pictures) {
    console::Terminal* keyboard = platform.keyboard();
    // Without a keyboard terminal both helpers get null, so the display reads the terminal's
    // answers itself and the report waits for no key.
    if (keyboard == nullptr) {
        return ConsoleParts{
            .makeDisplay = displayOnTerminal(platform, nullptr),
            .keys = std::make_unique<console::RedirectedKeys>(platform.standardInput()),
            .pictures = pictures,
            .errorReport = reportOnTerminal(platform, nullptr),
        };
    }
    auto keys = std::make_unique<console::TerminalKeys>(*keyboard, platform.clock(),
                                                        platform.display() != nullptr);
    // The display maker and the report take their access to the keys before the pointer is moved
    // into the parts, since it is null afterwards. The move changes only the owner, not the
    // object's address, so the pointer captured by the maker stays good.
    DisplayMaker makeDisplay = displayOnTerminal(platform, &keys->keyboard());
    auto errorReport = reportOnTerminal(platform, keys.get());
    return ConsoleParts{
        .makeDisplay = std::move(makeDisplay),
        .keys = std::move(keys),
        .pictures = pictures,
        .errorReport = std::move(errorReport),
    };
}

ConsoleParts partsInWindow(window::IntroWindow& window, platform::PosixPlatform& platform,
                           console::PictureSource& pictures, bool inputRedirected) {
    Clock& clock = platform.clock();
    DisplayMaker makeDisplay = [&window, &clock](TextScreen& page) {
        return window.makeDisplay(page, clock);
    };
    // Redirected bytes replace the window's keys, and the prompt is then made without keys to wait
    // on.
    if (inputRedirected) {
        return ConsoleParts{
            .makeDisplay = std::move(makeDisplay),
            .keys = std::make_unique<console::RedirectedKeys>(platform.standardInput()),
            .pictures = pictures,
            .errorReport = std::make_unique<console::ErrorPrompt>(),
        };
    }
    std::unique_ptr<console::TypedKeys> keys = window.makeKeys(clock);
    // Made while this function still owns the keys; dereferencing them after the move below would
    // be dereferencing null.
    auto errorReport = std::make_unique<console::ErrorPrompt>(*keys, clock);
    return ConsoleParts{
        .makeDisplay = std::move(makeDisplay),
        .keys = std::move(keys),
        .pictures = pictures,
        .errorReport = std::move(errorReport),
    };
}

}  // namespace morrowg1::program
