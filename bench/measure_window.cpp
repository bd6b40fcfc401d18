// Measures the real program in its window on an X server in memory (Xvfb),
// beside what measure_terminal measures on a terminal. Not a test: it prints
// figures, as a Markdown table.
//
//   cmake --build BUILD --target measure_window morrowg1 morrowg1_pictures
//   BUILD/bench/measure_window [--stretch SECONDS] [BINARY [PICTURE_DIR]]
//
// BINARY and PICTURE_DIR default to the program and the pictures of the build
// this tool belongs to. It runs the program with --window once, driving the
// whole intro with keys typed by xdotool: 10 s (or SECONDS) of the first
// shimmer (CPU, wake-ups, distinct frames of the prompt's row as screenshots
// of that row see them), from each key to the next screen shown whole (every
// cell as it should be), 10 s (or SECONDS) on the still first story page
// (CPU, wake-ups, and screenshots that changed: none), and the peak memory
// of the whole run. A wake-up is one voluntary context switch
// (/proc/PID/status). The exit status is 1 when a screen never came or the
// program did not end.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/ProcessFigures.h"
#include "tests/e2e/IntroPages.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/e2e/VirtualXServer.h"
#include "tests/e2e/WindowProgram.h"
#include "tests/e2e/WindowScreen.h"
#include "tests/e2e/XClient.h"
#include "tests/support/IntroTexts.h"

namespace morrowg1::e2e {
namespace {

constexpr std::string_view kTitle = "Morrowgloom";
constexpr std::chrono::milliseconds kBetweenScreenshots{40};

struct Setup {
    std::string binary = MORROWG1_BINARY;
    std::filesystem::path pictures = MORROWG1_BUILD_DIR;
    std::chrono::seconds stretch{10};
};

bool samePicture(const console::RgbPicture& first, const console::RgbPicture& second) {
    return first.width == second.width && first.height == second.height &&
           first.pixels == second.pixels;
}

class WindowRun {
  public:
    explicit WindowRun(const Setup& setup)
        : setup_(setup),
          program_({.binary = setup.binary,
                    .workingDirectory = setup.pictures,
                    .arguments = {"--window"},
                    .display = server_.displayName()}) {}

    bool waitForWindow() {
        window_ = x_.waitForWindow(kTitle);
        const auto until = Clock::now() + kGenerousDeadline;
        while (window_ && Clock::now() < until) {
            if (shownWhole(IntroStage::Title)) {
                return true;
            }
        }
        return false;
    }

    WindowSize size() { return x_.sizeOf(*window_); }

    void measureShimmer() {
        const Stretch stretch(program_.pid());
        std::optional<console::RgbPicture> last;
        std::size_t frames = 0;
        while (stretch.seconds() < static_cast<double>(setup_.stretch.count())) {
            console::RgbPicture row = promptRow();
            if (!last || !samePicture(*last, row)) {
                ++frames;
                last = std::move(row);
            }
        }
        printRow("shimmer: frames a second (row 23 changes)",
                 fixed(static_cast<double>(frames) / stretch.seconds(), 1));
        printRow("shimmer: CPU per 10 s", fixed(stretch.cpuSecondsPer10Seconds(), 3) + " s");
        printRow("shimmer: wake-ups a second", fixed(stretch.wakeUpsPerSecond(), 1));
    }

    bool keyToWholeScreen(const std::string& name, IntroStage stage) {
        shownWhole(stage);
        x_.pointAt(*window_);
        const Stretch stretch(program_.pid());
        x_.pressKeys({"space"});
        // Screenshots come from the X server the program draws through: a
        // pause between them leaves it free for the program.
        while (!shownWhole(stage)) {
            std::this_thread::sleep_for(kBetweenScreenshots);
            if (stretch.seconds() > static_cast<double>(kGenerousDeadline.count()) / 1000.0) {
                std::printf("%s was never shown whole\n", name.c_str());
                return false;
            }
        }
        printRow("key to " + name + " shown whole", fixed(stretch.milliseconds(), 0) + " ms");
        printRow("on the way: wake-ups a second", fixed(stretch.wakeUpsPerSecond(), 1));
        return true;
    }

    void measureStillWait() {
        const Stretch stretch(program_.pid());
        const console::RgbPicture first = x_.screenshot(*window_);
        int shots = 0;
        int changed = 0;
        while (stretch.seconds() < static_cast<double>(setup_.stretch.count())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ++shots;
            changed += samePicture(first, x_.screenshot(*window_)) ? 0 : 1;
        }
        printRow("still page: CPU per 10 s of waiting",
                 fixed(stretch.cpuSecondsPer10Seconds(), 3) + " s");
        printRow("still page: wake-ups a second", fixed(stretch.wakeUpsPerSecond(), 2));
        printRow("still page: screenshots that changed",
                 std::to_string(changed) + " of " + std::to_string(shots));
    }

    bool end() {
        x_.typeKeys(*window_, {"space"});
        const auto status = program_.waitForExit();
        if (!status) {
            std::printf("the program did not end\n");
            return false;
        }
        printRow("whole run: CPU", fixed(seconds(program_.usage()), 3) + " s");
        printRow("whole run: peak memory (ru_maxrss)",
                 std::to_string(program_.usage().ru_maxrss) + " KiB");
        printRow("end", describe(*status));
        return true;
    }

    std::string standardError() const { return program_.standardError(); }

  private:
    static double seconds(const rusage& usage) {
        const auto toSeconds = [](const timeval& time) {
            return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
        };
        return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    }

    // The looks of the stage are drawn once, before the key that leads to it.
    bool shownWhole(IntroStage stage) {
        const console::RgbPicture shot = x_.screenshot(*window_);
        if (stage != lookedFor_ || looks_.empty() || !looks_.front().fits(shot)) {
            looks_.clear();
            for (const std::uint8_t colour : kTextColours) {
                looks_.emplace_back(pagesOf(stage, colour, setup_.pictures), shot.width,
                                    shot.height);
            }
            lookedFor_ = stage;
        }
        return std::any_of(looks_.begin(), looks_.end(), [&](const ExpectedLooks& look) {
            return cellsNotShowing(shot, look).empty();
        });
    }

    // The prompt's cells, as the window shows them at its size.
    console::RgbPicture promptRow() {
        const WindowSize window = size();
        const int scale = std::min(window.width / 720, window.height / 540);
        const int left = (window.width - 720 * scale) / 2;
        const int top = (window.height - 540 * scale) / 2;
        const int height = 540 * scale;
        const int first = top + (22 * 16 * height + 399) / 400;
        const int end = top + (23 * 16 * height + 399) / 400;
        return x_.screenshot(*window_, left, first, 25 * 9 * scale, end - first);
    }

    const Setup& setup_;
    VirtualXServer server_{1600, 1200};
    XClient x_{server_.displayName()};
    WindowProgram program_;
    std::optional<XWindowId> window_;
    std::vector<ExpectedLooks> looks_;
    IntroStage lookedFor_ = IntroStage::Title;
};

bool measureWholeIntro(const Setup& setup) {
    WindowRun run(setup);
    if (!run.waitForWindow()) {
        std::printf("the title picture never showed\n%s", run.standardError().c_str());
        return false;
    }
    const WindowSize size = run.size();
    std::printf("a %d x %d window\n\n", size.width, size.height);
    printRow("figure", "value");
    std::printf("|%s|%s|\n", std::string(46, '-').c_str(), std::string(16, '-').c_str());
    run.measureShimmer();
    if (!run.keyToWholeScreen("story page 1 (full wipe)", IntroStage::StoryPageOne)) {
        return false;
    }
    run.measureStillWait();
    return run.keyToWholeScreen("story page 2 (box wipe)", IntroStage::StoryPageTwo) &&
           run.keyToWholeScreen("third picture (full wipe)", IntroStage::ClosingPicture) &&
           run.keyToWholeScreen("credits (full wipe)", IntroStage::Credits) && run.end();
}

}  // namespace
}  // namespace morrowg1::e2e

int main(int argc, char** argv) {
    using namespace morrowg1::e2e;
    Setup setup;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    setup.stretch = takeStretchOption(arguments);
    if (arguments.size() > 0) {
        setup.binary = arguments[0];
    }
    if (arguments.size() > 1) {
        setup.pictures = arguments[1];
    }
    std::printf("%s --window in %s, on Xvfb, ", setup.binary.c_str(), setup.pictures.c_str());
    return measureWholeIntro(setup) ? 0 : 1;
}
