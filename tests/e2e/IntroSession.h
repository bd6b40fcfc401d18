// One run of the real intro in a pseudo-terminal that showed a shell prompt
// first, and what a person checks on its screen: the pictures, the story
// pages, the credits, the report of an error stop, and the terminal's modes
// handed back. Shared by the end-to-end tests of the intro.
#pragma once

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/PtyRun.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/support/IntroTexts.h"
#include "tests/support/ProgramsTerminal.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::e2e {

using console::fileText;
using console::kFirstCredit;
using console::kSecondCredit;
using console::kStoryColumn;
using console::kStoryPageOne;
using console::kStoryPageTwo;
using console::kStoryTopRow;
using console::TemporaryDirectory;

inline const std::filesystem::path kBuildDirectory = MORROWG1_BUILD_DIR;
inline const std::filesystem::path kBinary = MORROWG1_BINARY;

// A shell prompt on row 5 with the cursor behind it, as the program finds
// the terminal; its cursor query is answered with (5, 14).
constexpr std::string_view kShellScreen = "\x1b[2J\x1b[5;1Huser@host:~$ ";

constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

inline std::filesystem::path picturePath(int number) {
    return kBuildDirectory / ("zor" + std::to_string(number) + ".bin");
}

struct SessionOptions {
    ColourNaming naming = ColourNaming::Standard16;
    std::filesystem::path workingDirectory = kBuildDirectory;
    std::optional<std::filesystem::path> standardInputFile = std::nullopt;
    std::optional<std::filesystem::path> standardOutputFile = std::nullopt;
    int standardInputDescriptor = -1;
    bool standardInputClosed = false;
    bool standardOutputClosed = false;
    bool asJob = false;
    // What the shell left set in the terminal's pen before the start.
    std::string_view shellPen = {};
    // A program that runs the intro (valgrind, say) and its arguments
    // before the intro's path.
    std::vector<std::string> launcher = {};
    // Another way to the intro instead of the program itself: a client of
    // the server, with its arguments.
    std::vector<std::string> client = {};
    // TERM instead of the one the colour naming needs.
    std::string terminalType = {};
    // The terminal shows code page 437 bytes, as a BBS client does.
    bool codePage437 = false;
};

// One run of the program on a terminal that shows a shell prompt first.
class Session {
  public:
    explicit Session(const SessionOptions& options = {}) : naming_(options.naming) {
        screen_.feed(kShellScreen);
        screen_.feed(options.shellPen);
        if (options.codePage437) {
            screen_.showCodePage437();
        }
        PtyRunOptions runOptions;
        runOptions.binary = kBinary;
        if (!options.client.empty()) {
            runOptions.binary = options.client.front();
            runOptions.arguments.assign(options.client.begin() + 1, options.client.end());
        }
        if (!options.launcher.empty()) {
            runOptions.binary = options.launcher.front();
            runOptions.arguments.assign(options.launcher.begin() + 1, options.launcher.end());
            runOptions.arguments.push_back(kBinary.string());
        }
        runOptions.workingDirectory = options.workingDirectory;
        runOptions.trueColour = options.naming == ColourNaming::TrueColour;
        runOptions.terminalType =
            options.terminalType.empty() ? terminalTypeFor(options.naming) : options.terminalType;
        runOptions.standardInputFile = options.standardInputFile;
        runOptions.standardOutputFile = options.standardOutputFile;
        runOptions.standardInputDescriptor = options.standardInputDescriptor;
        runOptions.standardInputClosed = options.standardInputClosed;
        runOptions.standardOutputClosed = options.standardOutputClosed;
        runOptions.asJob = options.asJob;
        run_ = std::make_unique<PtyRun>(screen_, runOptions);
    }

    const VirtualTerminal& terminal() const { return screen_.terminal(); }
    PtyRun& run() { return *run_; }
    ColourNaming naming() const { return naming_; }
    // The emulator first, so the answer to the resize lands in a window of
    // the new size.
    void resize(int rows, int columns) {
        screen_.resize(rows, columns);
        run_->resize(rows, columns);
    }

    bool waitFor(const std::function<bool(const VirtualTerminal&)>& condition,
                 std::chrono::milliseconds deadline = kGenerousDeadline) {
        return run_->waitUntil([&] { return condition(terminal()); }, deadline);
    }
    std::optional<int> highlight() const { return promptHighlight(terminal(), naming_); }
    bool waitForShimmer() {
        return waitFor([&](const VirtualTerminal&) { return highlight().has_value(); });
    }
    std::string dump() const { return screenDump(terminal()); }
    // What the shell writes once the program has ended, shown after the
    // program's last bytes in whatever modes those left the terminal.
    void showAsTheShell(std::string_view bytes) { screen_.feed(bytes); }

  private:
    ColourNaming naming_;
    EmulatedScreen screen_;
    std::unique_ptr<PtyRun> run_;
};

template <std::size_t lineCount>
bool showsStoryPage(const VirtualTerminal& terminal,
                    const std::array<std::string_view, lineCount>& page) {
    for (std::size_t line = 0; line < lineCount; ++line) {
        const int row = kStoryTopRow + static_cast<int>(line);
        if (textAt(terminal, row, kStoryColumn, static_cast<int>(page[line].size())) !=
            page[line]) {
            return false;
        }
    }
    return true;
}

inline bool showsCredits(const VirtualTerminal& terminal) {
    return textAt(terminal, 1, 1, static_cast<int>(kFirstCredit.size())) == kFirstCredit &&
           textAt(terminal, 3, 1, static_cast<int>(kSecondCredit.size())) == kSecondCredit;
}

inline bool showsPicture(const VirtualTerminal& terminal, const console::PageBytes& picture,
                         int lastRow) {
    return firstRowNotShowing(terminal, picture, 1, lastRow) == 0;
}

inline bool nonCanonical(const termios& modes) {
    return (modes.c_lflag & ICANON) == 0;
}

inline void expectModesRestored(const PtyRun& run) {
    EXPECT_EQ(console::modesDifference(run.modesBefore(), run.modesAfter()), "")
        << "before: " << console::describeModes(run.modesBefore())
        << "\nafter:  " << console::describeModes(run.modesAfter());
}

inline std::filesystem::path writeInputFile(const TemporaryDirectory& directory,
                                            std::string_view bytes) {
    const auto path = directory.path() / "keys";
    console::writeFile(path, bytes);
    return path;
}

class PreconditionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int number = 1; number <= 3; ++number) {
            ASSERT_TRUE(std::filesystem::exists(picturePath(number))) << picturePath(number);
        }
        ASSERT_TRUE(std::filesystem::exists(kBinary)) << kBinary;
    }
};

// The report line of an error stop: the message, the module, and a
// location of the form XXXX:XXXX in upper-case hexadecimal digits.
constexpr std::string_view kReportModule = " in module MORROWG1 at address ";
constexpr std::size_t kReportLocationLength = 9;

inline bool isReportLine(std::string_view line, std::string_view message) {
    if (line.size() != message.size() + kReportModule.size() + kReportLocationLength ||
        !line.starts_with(message) ||
        line.substr(message.size(), kReportModule.size()) != kReportModule) {
        return false;
    }
    const std::string_view location = line.substr(message.size() + kReportModule.size());
    const auto upperHex = [](std::string_view digits) {
        return std::all_of(digits.begin(), digits.end(), [](char digit) {
            return (digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F');
        });
    };
    return upperHex(location.substr(0, 4)) && location[4] == ':' && upperHex(location.substr(5));
}

// A line end clears nothing: what the row showed before may follow the report.
inline bool beginsWithReportLine(std::string_view row, std::string_view message) {
    return isReportLine(
        row.substr(0, message.size() + kReportModule.size() + kReportLocationLength), message);
}

inline bool showsStoryPageOneOverZor2(const VirtualTerminal& terminal) {
    return showsStoryPage(terminal, kStoryPageOne) &&
           firstRowNotShowing(terminal, loadPicture(picturePath(2)), 1, kStoryTopRow - 1) == 0;
}

// A key at each stage, as a person would press them, to the end.
inline void pressThroughToTheEnd(Session& session) {
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    const std::array<std::function<bool(const VirtualTerminal&)>, 4> stages{
        showsStoryPageOneOverZor2,
        [](const VirtualTerminal& terminal) { return showsStoryPage(terminal, kStoryPageTwo); },
        [](const VirtualTerminal& terminal) {
            return showsPicture(terminal, loadPicture(picturePath(3)), kTerminalRows);
        },
        [&](const VirtualTerminal& terminal) {
            return showsCredits(terminal) && session.highlight().has_value();
        }};
    for (const auto& nextStage : stages) {
        session.run().sendKeys(" ");
        ASSERT_TRUE(session.waitFor(nextStage)) << session.dump();
    }
    session.run().sendKeys(" ");
}

// Keys typed during the short pause before an error report's wait are
// discarded, so a person presses again: one key at a time until the program
// ends.
inline void pressKeysUntilTheProgramEnds(Session& session) {
    constexpr int kKeyAttempts = 30;
    constexpr std::chrono::milliseconds kKeyRepeatInterval{300};
    for (int attempt = 0; attempt < kKeyAttempts && session.run().running(); ++attempt) {
        session.run().sendKeys("x");
        session.run().waitUntil([&] { return !session.run().running(); }, kKeyRepeatInterval);
    }
}

// What the shell shows on the terminal while the program is stopped.
constexpr std::string_view kEraseDisplay = "\x1b[2J";  // ED 2
constexpr std::string_view kCursorHome = "\x1b[H";     // CUP 1;1
constexpr std::string_view kShowCursor = "\x1b[?25h";  // DECTCEM set
constexpr std::string_view kShellPromptAgain = "user@host:~$ fg";

// Wider and back, as a window manager might: the kernel signals only a
// change of size.
inline void resizeAndBack(Session& session) {
    const console::FileDescriptor terminal = console::openProgramsTerminal(session.run().pid());
    ASSERT_TRUE(terminal.isOpen());
    for (const int columns : {kTerminalColumns + 1, kTerminalColumns}) {
        winsize size{};
        size.ws_row = kTerminalRows;
        size.ws_col = static_cast<unsigned short>(columns);
        EXPECT_EQ(ioctl(terminal.get(), TIOCSWINSZ, &size), 0);
    }
}

inline void takeScreenAsTheShell(Session& session) {
    EXPECT_TRUE(console::writeAsAnotherProcess(
        session.run().pid(), std::string(kEraseDisplay) + std::string(kCursorHome) +
                                 std::string(kShowCursor) + std::string(kShellPromptAgain)));
    ASSERT_TRUE(session.waitFor([](const VirtualTerminal& terminal) {
        return terminal.rowText(1) == kShellPromptAgain && terminal.cursorVisible();
    })) << session.dump();
}

// The whole first picture with the prompt sweeping, the cursor hidden, the
// keys raw; then a key goes on to the story.
inline void expectShimmerWholeAgainAndGoingOn(Session& session) {
    const auto zor1 = loadPicture(picturePath(1));
    std::vector<int> seen;
    const bool repaintedAndSweeping = session.waitFor([&](const VirtualTerminal& terminal) {
        const auto slot = session.highlight();
        if (!slot || !showsPicture(terminal, zor1, kPromptRow - 1) || terminal.cursorVisible()) {
            return false;
        }
        if (seen.empty() || seen.back() != *slot) {
            seen.push_back(*slot);
        }
        return seen.size() >= 3;
    });
    ASSERT_TRUE(repaintedAndSweeping)
        << "highlights seen: " << ::testing::PrintToString(seen) << "\n"
        << session.dump();
    EXPECT_TRUE(nonCanonical(session.run().currentModes()));
    session.run().sendKeys("a");
    EXPECT_TRUE(session.waitFor([](const VirtualTerminal& terminal) {
        return showsStoryPage(terminal, kStoryPageOne);
    })) << session.dump();
    EXPECT_TRUE(session.run().running());
}

}  // namespace morrowg1::e2e
