// Measures the real program as a terminal receives it. Not a test: it prints
// figures, as a Markdown table.
//
//   cmake --build BUILD --target measure_terminal morrowg1 morrowg1_pictures
//   BUILD/bench/measure_terminal [--truecolour] [--stretch SECONDS] [BINARY [PICTURE_DIR]]
//
// BINARY and PICTURE_DIR default to the program and the pictures of the build
// this tool belongs to. It runs the program once in an 80 x 25 pty whose
// output feeds libvterm, and drives the whole intro with keys:
//  - 10 s (or SECONDS) of the first shimmer: distinct prompt frames a second,
//    CPU, wake-ups;
//  - each key to the next screen shown whole, every cell as it should be (the
//    wipe's time is inside it), with the wake-ups a second on the way;
//  - 10 s (or SECONDS) of waiting for a key on the still first story page:
//    CPU, wake-ups;
//  - the peak memory of the whole run.
// The exit status is 1 when a screen never came or the program did not end.
// A wake-up is one voluntary context switch of the program
// (/proc/PID/status): every time a poll or a sleep blocked and returned.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "bench/ProcessFigures.h"
#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/PtyRun.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/e2e/WholeScreens.h"

namespace morrowg1::e2e {
namespace {

using namespace std::chrono_literals;

struct Setup {
    PtyRunOptions run;
    ColourNaming naming = ColourNaming::Standard16;
    std::chrono::seconds stretch{10};
};

class IntroRun {
  public:
    explicit IntroRun(const Setup& setup) : setup_(setup), run_(screen_, setup.run) {}

    bool waitForShimmer() {
        return run_.waitUntil([&] { return highlight().has_value(); });
    }

    void measureShimmer() {
        const Stretch stretch(run_.pid());
        const std::size_t bytesBefore = run_.received().size();
        std::string lastPrompt = promptColours();
        std::size_t frames = 0;
        run_.waitUntil(
            [&] {
                std::string prompt = promptColours();
                if (prompt != lastPrompt) {
                    ++frames;
                    lastPrompt = std::move(prompt);
                }
                return false;
            },
            setup_.stretch);
        const double bytes = static_cast<double>(run_.received().size() - bytesBefore);
        printRow("shimmer: frames a second (row 23 changes)",
                 fixed(static_cast<double>(frames) / stretch.seconds(), 1));
        printRow("shimmer: bytes a frame",
                 fixed(frames > 0 ? bytes / static_cast<double>(frames) : 0.0, 1));
        printRow("shimmer: CPU per 10 s", fixed(stretch.cpuSecondsPer10Seconds(), 3) + " s");
        printRow("shimmer: wake-ups a second", fixed(stretch.wakeUpsPerSecond(), 1));
    }

    // Sends a key and waits for the next screen shown whole: false if it
    // never came.
    bool keyToWholeScreen(const std::string& stage, const ScreenGlyphs& expected) {
        const Stretch stretch(run_.pid());
        run_.sendKeys(" ");
        if (!run_.waitUntil([&] { return showsWholeScreen(terminal(), expected); })) {
            std::cout << stage << " was never shown whole\n" << screenDump(terminal());
            return false;
        }
        printRow("key to " + stage + " shown whole", fixed(stretch.milliseconds(), 0) + " ms");
        printRow("on the way: wake-ups a second", fixed(stretch.wakeUpsPerSecond(), 1));
        return true;
    }

    void measureStillWait() {
        const Stretch stretch(run_.pid());
        run_.pumpFor(setup_.stretch);
        printRow("still page: CPU per 10 s of waiting",
                 fixed(stretch.cpuSecondsPer10Seconds(), 3) + " s");
        printRow("still page: wake-ups a second", fixed(stretch.wakeUpsPerSecond(), 2));
    }

    bool end() {
        run_.sendKeys(" ");
        const auto status = run_.waitForExit();
        if (!status) {
            std::cout << "the program did not end\n";
            return false;
        }
        printRow("whole run: bytes written to the terminal",
                 std::to_string(run_.received().size()));
        printRow("whole run: peak memory (ru_maxrss)",
                 std::to_string(run_.usage().ru_maxrss) + " KiB");
        printRow("end", describe(*status));
        return true;
    }

    const VirtualTerminal& terminal() const { return screen_.terminal(); }
    // The foreground colours of the prompt's glyphs, one character each: a
    // new frame on the terminal changes them.
    std::string promptColours() const {
        std::string colours;
        for (int column = 1; column <= static_cast<int>(kPromptText.size()); ++column) {
            const auto colour = pcForeground(terminal().cell(kPromptRow, column), setup_.naming);
            colours += colour ? static_cast<char>('a' + *colour) : '?';
        }
        return colours;
    }
    std::optional<int> highlight() const { return promptHighlight(terminal(), setup_.naming); }

  private:
    const Setup& setup_;
    EmulatedScreen screen_;
    PtyRun run_;
};

bool measureWholeIntro(const Setup& setup) {
    const auto picture = [&](int number) {
        return loadPicture(setup.run.workingDirectory / ("zor" + std::to_string(number) + ".bin"));
    };
    const auto secondPicture = picture(2);
    IntroRun run(setup);
    printRow("figure", "value");
    std::printf("|%s|%s|\n", std::string(46, '-').c_str(), std::string(16, '-').c_str());
    if (!run.waitForShimmer()) {
        std::cout << "the first prompt never appeared\n" << screenDump(run.terminal());
        return false;
    }
    run.measureShimmer();
    if (!run.keyToWholeScreen("story page 1 (full wipe)", storyPageOneScreen(secondPicture))) {
        return false;
    }
    run.measureStillWait();
    return run.keyToWholeScreen("story page 2 (box wipe)", storyPageTwoScreen(secondPicture)) &&
           run.keyToWholeScreen("third picture (full wipe)", pictureScreen(picture(3))) &&
           run.keyToWholeScreen("credits (full wipe)", creditsScreen()) && run.end();
}

}  // namespace
}  // namespace morrowg1::e2e

int main(int argc, char** argv) {
    using namespace morrowg1::e2e;
    Setup setup;
    setup.run.binary = MORROWG1_BINARY;
    setup.run.workingDirectory = MORROWG1_BUILD_DIR;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    setup.stretch = takeStretchOption(arguments);
    int positional = 0;
    for (const std::string& argument : arguments) {
        if (argument == "--truecolour") {
            setup.naming = ColourNaming::TrueColour;
            setup.run.trueColour = true;
            setup.run.terminalType = terminalTypeFor(setup.naming);
        } else if (positional++ == 0) {
            setup.run.binary = argument;
        } else {
            setup.run.workingDirectory = argument;
        }
    }
    std::printf("%s in %s, an 80 x 25 pty, %s colour\n\n", setup.run.binary.c_str(),
                setup.run.workingDirectory.c_str(),
                setup.naming == ColourNaming::TrueColour ? "24-bit" : "16");
    return measureWholeIntro(setup) ? 0 : 1;
}
