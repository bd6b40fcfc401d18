// Measures the real program in its window on an X server in memory (Xvfb),
// beside what measure_terminal measures on a terminal. Not a test: it prints
// figures.
//
//   cmake --build BUILD --target measure_window morrowg1 morrowg1_pictures
//   BUILD/bench/measure_window [BINARY [PICTURE_DIR]]
//
// BINARY and PICTURE_DIR default to the program and the pictures of the build
// this tool belongs to. It runs the program with --window twice:
//  1. 10 s of the first shimmer: CPU used by the program (/proc utime +
//     stime), its wake-ups (voluntary context switches), distinct frames of
//     the prompt's row per second as screenshots of that row see them.
//  2. The whole intro driven by keys: 5 s on the still first story page
//     (CPU, wake-ups and screenshots that differ, which should all be
//     none), the time from a key to the next page shown whole, and CPU and
//     peak memory (ru_maxrss) of the whole run.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/ScreenReading.h"
#include "tests/e2e/VirtualXServer.h"
#include "tests/e2e/WindowProgram.h"
#include "tests/e2e/WindowScreen.h"
#include "tests/e2e/XClient.h"
#include "tests/support/IntroTexts.h"

namespace morrowg1::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kShimmerWindow{10};
constexpr std::chrono::seconds kStillWindow{5};
constexpr std::string_view kTitle = "Morrowgloom";

struct Setup {
    std::string binary = MORROWG1_BINARY;
    std::string pictures = MORROWG1_BUILD_DIR;
};

// Seconds of CPU the process has used so far, user and system.
double cpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14 || index == 15) {
            ticks += std::stol(field);
        }
        if (index == 15) {
            break;
        }
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// How often the process has gone to sleep and been woken since it started.
long wakeUpsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("voluntary_ctxt_switches:")) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return 0;
}

double seconds(const rusage& usage) {
    const auto toSeconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool samePicture(const console::RgbPicture& first, const console::RgbPicture& second) {
    return first.width == second.width && first.height == second.height &&
           first.pixels == second.pixels;
}

struct Session {
    explicit Session(const Setup& setup)
        : program({.binary = setup.binary,
                   .workingDirectory = setup.pictures,
                   .arguments = {"--window"},
                   .display = server.displayName()}) {}

    VirtualXServer server{1600, 1200};
    XClient x{server.displayName()};
    WindowProgram program;
};

// The prompt's row of cells, as the window shows it at its size.
console::RgbPicture promptRow(XClient& x, XWindowId window) {
    const WindowSize size = x.sizeOf(window);
    const int scale = std::min(size.width / 720, size.height / 540);
    const int left = (size.width - 720 * scale) / 2;
    const int top = (size.height - 540 * scale) / 2;
    const int height = 540 * scale;
    const int first = top + (22 * 16 * height + 399) / 400;
    const int end = top + (23 * 16 * height + 399) / 400;
    return x.screenshot(window, left, first, 25 * 9 * scale, end - first);
}

void measureShimmer(const Setup& setup) {
    Session session(setup);
    const auto window = session.x.waitForWindow(kTitle);
    if (!window) {
        std::printf("shimmer: no window\n%s", session.program.standardError().c_str());
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const pid_t pid = session.program.pid();
    const double cpuBefore = cpuSecondsOf(pid);
    const long wakeUpsBefore = wakeUpsOf(pid);
    const auto start = Clock::now();
    std::optional<console::RgbPicture> last;
    std::size_t frames = 0;
    while (Clock::now() - start < kShimmerWindow) {
        console::RgbPicture row = promptRow(session.x, *window);
        if (!last || !samePicture(*last, row)) {
            ++frames;
            last = std::move(row);
        }
    }
    const double elapsed = secondsSince(start);
    const double cpu = cpuSecondsOf(pid) - cpuBefore;
    const long wakeUps = wakeUpsOf(pid) - wakeUpsBefore;
    const WindowSize size = session.x.sizeOf(*window);
    std::printf("shimmer in a %d x %d window, %.1f s\n", size.width, size.height, elapsed);
    std::printf("  CPU used by the program:     %.3f s (%.1f %% of one core)\n", cpu,
                100.0 * cpu / elapsed);
    std::printf("  wake-ups:                    %.1f per s\n",
                static_cast<double>(wakeUps) / elapsed);
    std::printf("  distinct prompt-row frames:  %.1f per s\n",
                static_cast<double>(frames) / elapsed);
}

std::vector<console::PageBytes> storyPageOne(std::uint8_t colour, const Setup& setup) {
    console::PageBytes page = loadPicture(std::string(setup.pictures) + "/zor2.bin");
    for (std::size_t line = 0; line < console::kStoryPageOne.size(); ++line) {
        const std::string_view text = console::kStoryPageOne[line];
        for (std::size_t index = 0; index < text.size(); ++index) {
            const std::size_t offset = console::cellOffset(
                console::kStoryTopRow + static_cast<int>(line),
                console::kStoryColumn + static_cast<int>(index));
            page[offset] = static_cast<std::uint8_t>(text[index]);
            page[offset + 1] = colour;
        }
    }
    return {page};
}

void measureWholeIntro(const Setup& setup) {
    Session session(setup);
    const auto window = session.x.waitForWindow(kTitle);
    if (!window) {
        std::printf("whole intro: no window\n%s", session.program.standardError().c_str());
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    session.x.typeKeys(*window, {"space"});
    const auto keyTime = Clock::now();
    std::optional<double> pageShownAfter;
    while (!pageShownAfter && secondsSince(keyTime) < 10) {
        const console::RgbPicture shot = session.x.screenshot(*window);
        for (const std::uint8_t colour : {8, 15}) {
            if (cellsNotShowing(shot, storyPageOne(static_cast<std::uint8_t>(colour), setup))
                    .empty()) {
                pageShownAfter = secondsSince(keyTime);
            }
        }
    }
    if (!pageShownAfter) {
        std::printf("whole intro: story page 1 never came\n");
        return;
    }

    const pid_t pid = session.program.pid();
    const double cpuBefore = cpuSecondsOf(pid);
    const long wakeUpsBefore = wakeUpsOf(pid);
    const console::RgbPicture first = session.x.screenshot(*window);
    const auto start = Clock::now();
    std::size_t changedShots = 0;
    while (Clock::now() - start < kStillWindow) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        changedShots += samePicture(first, session.x.screenshot(*window)) ? 0 : 1;
    }
    const double elapsed = secondsSince(start);
    const double cpu = cpuSecondsOf(pid) - cpuBefore;
    const long wakeUps = wakeUpsOf(pid) - wakeUpsBefore;

    for (const char* key : {"space", "space", "space", "space"}) {
        session.x.typeKeys(*window, {key});
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    const auto status = session.program.waitForExit();
    std::printf("whole intro, driven by keys\n");
    std::printf("  key to story page 1 shown whole:        %.0f ms\n", *pageShownAfter * 1000);
    std::printf("  still story page, %.1f s:\n", elapsed);
    std::printf("    CPU used by the program:              %.3f s\n", cpu);
    std::printf("    wake-ups:                             %ld\n", wakeUps);
    std::printf("    screenshots that changed:             %zu of %.0f\n", changedShots,
                elapsed * 4);
    if (!status) {
        std::printf("  end:                                    never came\n");
        return;
    }
    std::printf("  CPU used by the whole run:              %.3f s\n",
                seconds(session.program.usage()));
    std::printf("  peak memory (ru_maxrss):                %ld KiB\n",
                session.program.usage().ru_maxrss);
    std::printf("  end:                                    %s\n", describe(*status).c_str());
}

}  // namespace
}  // namespace morrowg1::e2e

int main(int argc, char** argv) {
    using namespace morrowg1::e2e;
    Setup setup;
    if (argc > 1) {
        setup.binary = argv[1];
    }
    if (argc > 2) {
        setup.pictures = argv[2];
    }
    std::printf("%s --window in %s, on Xvfb\n", setup.binary.c_str(), setup.pictures.c_str());
    measureShimmer(setup);
    measureWholeIntro(setup);
    return 0;
}
