// Measures the real program as a terminal receives it. Not a test: it prints
// figures.
//
//   cmake --build BUILD --target measure_terminal morrowg1 morrowg1_pictures
//   BUILD/bench/measure_terminal [--truecolour] [BINARY [PICTURE_DIR]]
//
// BINARY and PICTURE_DIR default to the program and the pictures of the build
// this tool belongs to. It runs the program twice in an 80 x 25 pty whose
// output feeds libvterm:
//  1. 10 s of the first shimmer: CPU used by the program in that window
//     (/proc utime + stime), synchronized updates (BSU/ESU pairs) and distinct
//     row-23 frames per second, bytes per frame.
//  2. The whole intro driven by keys: time from the key to the screen fully
//     blank (the first full-screen wipe) and to the text box blank (the box
//     wipe), as the terminal sees them; total bytes; CPU and peak memory
//     (ru_maxrss) of the whole run.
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

#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/PtyRun.h"
#include "tests/e2e/ScreenReading.h"

namespace morrowg1::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kShimmerWindow{10};
constexpr std::string_view kBeginSynchronizedUpdate = "\x1b[?2026h";

struct Setup {
    PtyRunOptions run;
    ColourNaming naming = ColourNaming::Standard16;
};

std::size_t occurrences(std::string_view text, std::string_view pattern) {
    std::size_t count = 0;
    for (auto at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, at + pattern.size())) {
        ++count;
    }
    return count;
}

// Seconds of CPU the process has used so far, user and system.
double cpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses.
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    long userTicks = 0;
    long systemTicks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            userTicks = std::stol(field);
        } else if (index == 15) {
            systemTicks = std::stol(field);
            break;
        }
    }
    return static_cast<double>(userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double seconds(const rusage& usage) {
    const auto toSeconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool boxBlank(const VirtualTerminal& terminal) {
    for (int row = kTextBox.top; row <= kTextBox.bottom; ++row) {
        if (!cellsBlank(terminal, row, kTextBox.left, kTextBox.right)) {
            return false;
        }
    }
    return true;
}

void measureShimmer(const Setup& setup) {
    EmulatedScreen screen;
    PtyRun run(screen, setup.run);
    const auto& terminal = screen.terminal();
    if (!run.waitUntil([&] { return promptHighlight(terminal, setup.naming).has_value(); })) {
        std::cout << "shimmer: the prompt never appeared\n" << screenDump(terminal);
        return;
    }
    const std::size_t bytesBefore = run.received().size();
    const double cpuBefore = cpuSecondsOf(run.pid());
    const auto start = Clock::now();
    std::optional<int> lastHighlight;
    std::size_t frames = 0;
    run.waitUntil(
        [&] {
            const auto highlight = promptHighlight(terminal, setup.naming);
            if (highlight && highlight != lastHighlight) {
                ++frames;
                lastHighlight = highlight;
            }
            return false;
        },
        kShimmerWindow);
    const double elapsed = millisecondsSince(start) / 1000.0;
    const double cpu = cpuSecondsOf(run.pid()) - cpuBefore;
    const std::string_view window = std::string_view(run.received()).substr(bytesBefore);
    const std::size_t updates = occurrences(window, kBeginSynchronizedUpdate);
    std::printf("shimmer, %.1f s window\n", elapsed);
    std::printf("  CPU used by the program:     %.3f s (%.1f %% of one core)\n", cpu,
                100.0 * cpu / elapsed);
    std::printf("  synchronized updates:        %.1f per s\n",
                static_cast<double>(updates) / elapsed);
    std::printf("  distinct row-23 frames:      %.1f per s\n",
                static_cast<double>(frames) / elapsed);
    std::printf("  bytes received:              %zu (%.0f per s)\n", window.size(),
                static_cast<double>(window.size()) / elapsed);
    if (frames > 0) {
        std::printf("  bytes per row-23 frame:      %.1f\n",
                    static_cast<double>(window.size()) / static_cast<double>(frames));
    }
    if (updates > 0) {
        std::printf("  bytes per update:            %.1f\n",
                    static_cast<double>(window.size()) / static_cast<double>(updates));
    }
}

void measureWholeIntro(const Setup& setup) {
    EmulatedScreen screen;
    PtyRun run(screen, setup.run);
    const auto& terminal = screen.terminal();
    const auto shows = [&](int row, int column, std::string_view text) {
        return textAt(terminal, row, column, static_cast<int>(text.size())) == text;
    };
    const auto fail = [&](const char* what) {
        std::cout << "whole intro: " << what << " never came\n" << screenDump(terminal);
    };
    if (!run.waitUntil([&] { return promptHighlight(terminal, setup.naming).has_value(); })) {
        return fail("the first prompt");
    }

    auto before = glyphsOf(terminal);
    run.sendKeys(" ");
    auto keyTime = Clock::now();
    std::optional<double> screenBlankAfter;
    std::optional<double> lastScreenWipeFrame;
    if (!run.waitUntil([&] {
            if (!screenBlankAfter && screenBlank(terminal)) {
                screenBlankAfter = millisecondsSince(keyTime);
            }
            if (partlyWipedInOrder(before, terminal, kWholeScreen)) {
                lastScreenWipeFrame = millisecondsSince(keyTime);
            }
            return shows(12, 28, "   Welcome, welcome. I see") &&
                   shows(23, 28, "lurks behind every shadow.");
        })) {
        return fail("story page 1");
    }
    const double page1After = millisecondsSince(keyTime);

    before = glyphsOf(terminal);
    run.sendKeys(" ");
    keyTime = Clock::now();
    std::optional<double> boxBlankAfter;
    std::optional<double> lastBoxWipeFrame;
    if (!run.waitUntil([&] {
            if (!boxBlankAfter && boxBlank(terminal)) {
                boxBlankAfter = millisecondsSince(keyTime);
            }
            if (partlyWipedInOrder(before, terminal, kTextBox)) {
                lastBoxWipeFrame = millisecondsSince(keyTime);
            }
            return shows(12, 28, "None are safe here in this") && shows(21, 28, "Morrowgloom.");
        })) {
        return fail("story page 2");
    }
    const double page2After = millisecondsSince(keyTime);

    run.sendKeys(" ");
    keyTime = Clock::now();
    // zor3 is up once the story is gone from the screen and row 12 is no longer blank.
    if (!run.waitUntil([&] {
            return !shows(12, 28, "None are safe here in this") && !rowBlank(terminal, 12);
        })) {
        return fail("the third picture");
    }
    const double zor3After = millisecondsSince(keyTime);

    run.sendKeys(" ");
    keyTime = Clock::now();
    if (!run.waitUntil([&] {
            return shows(1, 1, "ANSi by Quelt") && shows(3, 1, "This has been a HeXu") &&
                   promptHighlight(terminal, setup.naming);
        })) {
        return fail("the credits");
    }
    const double creditsAfter = millisecondsSince(keyTime);
    run.sendKeys(" ");
    const auto status = run.waitForExit();
    if (!status) {
        return fail("the end");
    }
    const auto showTime = [](const std::optional<double>& time) {
        return time ? std::to_string(static_cast<long>(*time)) + " ms" : std::string("never seen");
    };
    std::printf("whole intro, driven by keys\n");
    std::printf("  key to screen fully blank (first wipe): %s\n",
                showTime(screenBlankAfter).c_str());
    std::printf("  key to last half-wiped screen seen:     %s\n",
                showTime(lastScreenWipeFrame).c_str());
    std::printf("  key to story page 1 shown whole:        %.0f ms\n", page1After);
    std::printf("  key to text box blank (box wipe):       %s\n", showTime(boxBlankAfter).c_str());
    std::printf("  key to last half-wiped box seen:        %s\n",
                showTime(lastBoxWipeFrame).c_str());
    std::printf("  key to story page 2 shown whole:        %.0f ms\n", page2After);
    std::printf("  key to third picture shown:             %.0f ms\n", zor3After);
    std::printf("  key to credits and prompt shown:        %.0f ms\n", creditsAfter);
    std::printf("  total bytes written to the terminal:    %zu\n", run.received().size());
    std::printf("  CPU used by the whole run:              %.3f s\n", seconds(run.usage()));
    std::printf("  peak memory (ru_maxrss):                %ld KiB\n", run.usage().ru_maxrss);
    std::printf("  end:                                    %s\n", describe(*status).c_str());
}

}  // namespace
}  // namespace morrowg1::e2e

int main(int argc, char** argv) {
    using namespace morrowg1::e2e;
    Setup setup;
    setup.run.binary = MORROWG1_BINARY;
    setup.run.workingDirectory = MORROWG1_BUILD_DIR;
    int positional = 0;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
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
    std::printf("%s in %s, %s colour\n", setup.run.binary.c_str(),
                setup.run.workingDirectory.c_str(),
                setup.naming == ColourNaming::TrueColour ? "24-bit" : "16");
    measureShimmer(setup);
    measureWholeIntro(setup);
    return 0;
}
