// Compares the program's presenter with a naive one, one written on ncurses
// and the lower bound of a careful encoder, on the pages the intro really
// draws, in 16, 256 and 24-bit colour. Not a test: it prints tables of bytes.
//
//   BUILD/bench/presenter_comparison [PICTURE_FOLDER]
//
// Every contender's bytes go into a terminal emulator (libvterm), which must
// show the page after every frame; a contender that leaves a wrong screen
// is reported, and the run fails.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/comparison/CarefulBound.h"
#include "bench/comparison/ComparisonTable.h"
#include "bench/comparison/CursesPresenter.h"
#include "bench/comparison/IntroFrames.h"
#include "bench/comparison/NaivePresenter.h"
#include "bench/comparison/ThisPresenter.h"
#include "platform/CapabilityDetection.h"
#include "platform/TerminfoEntry.h"
#include "tests/support/PageOnTerminal.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::bench {
namespace {

using console::ColourMode;

constexpr int kShimmerFrames = 200;

struct ColourSetting {
    ColourMode mode;
    const char* name;
    // What ncurses reads, and where both presenters learn of ECH and REP.
    const char* terminalType;
};

constexpr ColourSetting kColourSettings[] = {
    {ColourMode::Standard16, "16 colours", "xterm-256color"},
    {ColourMode::Indexed256, "256 colours", "xterm-256color"},
    // xterm-direct2 writes 38:2:r:g:b, which the emulator reads; xterm-direct
    // adds an empty colour space field that it does not.
    {ColourMode::TrueColour, "24-bit colour", "xterm-direct2"},
};

ContenderTally run(Contender& contender, const std::vector<IntroFrame>& frames, ColourMode mode) {
    ContenderTally tally;
    console::VirtualTerminal terminal(console::kPageRows, console::kPageColumns);
    terminal.feed(contender.setUp());
    for (const IntroFrame& frame : frames) {
        const std::string bytes = contender.frame(frame.page);
        terminal.feed(bytes);
        tally.count(frame.stage, bytes.size());
        if (tally.wrongScreen.empty()) {
            const std::string difference =
                console::firstDifferenceFromPage(terminal, frame.page, mode);
            if (!difference.empty()) {
                tally.wrongScreen = std::string(stageName(frame.stage)) + ": " + difference;
            }
        }
    }
    return tally;
}

console::TerminalCapabilities withRuns(ColourMode mode, const char* terminalType) {
    platform::TerminalDescription description;
    description.terminalType = terminalType;
    description.terminfo = platform::readTerminfoEntry(terminalType);
    console::TerminalCapabilities capabilities = platform::capabilitiesOf(description);
    capabilities.colourMode = mode;
    // As on a terminal that shows at start that it repeats every glyph and
    // has synchronized output (xterm's REP, kitty's marks).
    capabilities.repeatBeyondAscii = capabilities.repeatCharacter;
    capabilities.synchronizedOutput = true;
    return capabilities;
}

bool compare(const ColourSetting& setting, const std::vector<IntroFrame>& frames) {
    ThisPresenter plain(
        console::TerminalCapabilities{.colourMode = setting.mode, .synchronizedOutput = true});
    const console::TerminalCapabilities runCapabilities =
        withRuns(setting.mode, setting.terminalType);
    ThisPresenter runs(runCapabilities);
    // tmux before 3.5 repeats an ASCII glyph only.
    console::TerminalCapabilities asciiRunCapabilities = runCapabilities;
    asciiRunCapabilities.repeatBeyondAscii = false;
    ThisPresenter asciiRuns(asciiRunCapabilities);
    NaivePresenter naive(setting.mode);
    CursesPresenter curses(setting.mode, setting.terminalType);
    CarefulBound bound(setting.mode);

    ComparisonTable table;
    table.add("this presenter", run(plain, frames, setting.mode));
    table.add(runCapabilities.eraseCharacters || runCapabilities.repeatCharacter
                  ? "with ECH/REP"
                  : "with ECH/REP (none listed)",
              run(runs, frames, setting.mode));
    if (runCapabilities.repeatCharacter) {
        table.add("with ECH/REP of ASCII only", run(asciiRuns, frames, setting.mode));
    }
    table.add("naive", run(naive, frames, setting.mode));
    table.add("ncurses", run(curses, frames, setting.mode));
    table.add("careful bound", run(bound, frames, setting.mode));
    std::cout << "\n### " << setting.name << " (terminfo: " << setting.terminalType << ")\n\n";
    return table.print(std::cout, "this presenter", "careful bound");
}

}  // namespace
}  // namespace morrowg1::bench

int main(int argc, char** argv) {
    using namespace morrowg1::bench;
    const std::filesystem::path pictures = argc > 1 ? argv[1] : MORROWG1_BUILD_DIR;
    const std::vector<IntroFrame> frames = recordIntroFrames(pictures, kShimmerFrames);
    std::cout << "Bytes sent for the intro's own pages, " << frames.size()
              << " frames; shimmer rows per frame, the others per stage. The ncurses "
              << "contender runs on " << cursesVersion() << ".\n";
    bool allRight = true;
    for (const ColourSetting& setting : kColourSettings) {
        allRight = compare(setting, frames) && allRight;
    }
    return allRight ? 0 : 1;
}
