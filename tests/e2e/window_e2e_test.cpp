// The real program in a window on a real X server in memory, keys typed by
// xdotool, each stage's screenshot read back cell by cell against the page
// the intro should show: what a person at a desktop sees and gets.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/page/PageLayout.h"
#include "tests/e2e/IntroPages.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/e2e/VirtualXServer.h"
#include "tests/e2e/WindowLibraries.h"
#include "tests/e2e/WindowProgram.h"
#include "tests/e2e/WindowScreen.h"
#include "tests/e2e/XClient.h"
#include "tests/support/CaseName.h"
#include "tests/support/IntroTexts.h"
#include "tests/support/PageCells.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::e2e {
namespace {

namespace fs = std::filesystem;
using console::fillCells;
using console::PageBytes;
using console::putText;

const fs::path kBuildDirectory = MORROWG1_BUILD_DIR;
const fs::path kBinary = MORROWG1_BINARY;
constexpr std::string_view kTitle = "Morrowgloom";

// Room for the window at twice the VGA's size.
constexpr int kScreenWidth = 1600;
// Twice the page's 720 x 540 is 1440 x 1080 and fits; three times, 2160 x 1620, would not.
constexpr int kScreenHeight = 1200;

constexpr std::uint8_t kDarkGrey = 8;
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
constexpr std::string_view kFileNotFound = "File not found in module MORROWG1 at address ";

using StagePages = std::function<std::vector<PageBytes>(std::uint8_t textColour)>;

// The pages are built when a colour is given, not here. The stage is captured by value, since the
// returned function outlives this call and is kept in the constants below.
StagePages stage(IntroStage which) {
    return [which](std::uint8_t colour) { return pagesOf(which, colour, kBuildDirectory); };
}

struct WindowSession {
    explicit WindowSession(WindowProgramOptions options) {
        // The binary and the display are set here whatever the test passes. An empty working
        // directory becomes the build directory, where the pictures lie.
        options.binary = kBinary;
        if (options.workingDirectory.empty()) {
            options.workingDirectory = kBuildDirectory;
        }
        options.display = server.displayName();
        program = std::make_unique<WindowProgram>(options);
    }

    // Screenshots until one shows the stage whole, or the deadline passes;
    // then what the last one got wrong.
    std::string waitForStage(const StagePages& pages,
                             std::chrono::milliseconds deadline = kGenerousDeadline) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        std::string wrong = "no window";
        std::vector<ExpectedLooks> looks;
        for (;;) {
            if (!window) {
                window = x.waitForWindow(kTitle, std::chrono::milliseconds(0));
            }
            if (window) {
                const console::RgbPicture shot = x.screenshot(*window);
                // The expected looks are scaled to the screenshot, so they are made on the first
                // one and again once the window has another size. The text colour is not known
                // beforehand, so each candidate gets a look of its own.
                if (looks.empty() || !looks.front().fits(shot)) {
                    looks.clear();
                    for (const std::uint8_t colour : kTextColours) {
                        looks.emplace_back(pages(colour), shot.width, shot.height);
                    }
                }
                // One more than all the cells, so that even a look wrong in every cell sets the
                // message. It starts afresh with each screenshot: of looks missing by 40, 12 and
                // 300 cells, the one with 12 is described.
                std::size_t fewest = console::kCellCount + 1;
                for (const ExpectedLooks& look : looks) {
                    const auto cells = cellsNotShowing(shot, look);
                    // One colour matching in every cell is enough. The empty string can mean
                    // nothing but success, as the failure text below holds at least a line break.
                    if (cells.empty()) {
                        return "";
                    }
                    if (cells.size() < fewest) {
                        fewest = cells.size();
                        wrong = describe(cells);
                    }
                }
            }
            // Tested after the screenshot, so even a deadline of zero gets one look. A program
            // that has ended draws nothing more, so the wait stops early and hands back its
            // standard error.
            if (std::chrono::steady_clock::now() >= until || !program->running()) {
                return wrong + "\n" + program->standardError();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    void type(const std::vector<std::string>& keys) {
        ASSERT_TRUE(window.has_value());
        x.typeKeys(*window, keys);
    }

    // The order matters: the X server comes first because the client and the program need its
    // display name. Members are destroyed in reverse, so the program goes before the client, and
    // the server last.
    VirtualXServer server{kScreenWidth, kScreenHeight};
    XClient x{server.displayName()};
    std::unique_ptr<WindowProgram> program;
    // Empty until waitForStage first finds the window, then kept; whatever uses *window has to
    // come after a successful wait.
    std::optional<XWindowId> window;
};

const StagePages kTitleStage = stage(IntroStage::Title);
const StagePages kStoryOneStage = stage(IntroStage::StoryPageOne);
const StagePages kStoryTwoStage = stage(IntroStage::StoryPageTwo);
const StagePages kClosingStage = stage(IntroStage::ClosingPicture);
const StagePages kCreditsStage = stage(IntroStage::Credits);

// ---------------------------------------------------------------------------
// The whole intro.

TEST(WindowIntroTest, EveryStageShowsItsPageAndTheLastKeyEndsTheProgram) {
    WindowSession session({.arguments = {"--window"}});
    ASSERT_EQ(session.waitForStage(kTitleStage), "");
    const WindowSize size = session.x.sizeOf(*session.window);
    EXPECT_EQ(size.width, 1440) << "twice the VGA's width fits the screen";
    EXPECT_EQ(size.height, 1080);
    EXPECT_TRUE(session.x.pointerHiddenOver(*session.window));

    // Each press is a different kind of key, and each wait names the next page in turn: a key that
    // was not taken would leave the old page up until the deadline.
    session.type({"space"});
    ASSERT_EQ(session.waitForStage(kStoryOneStage), "");
    session.type({"F1"});
    ASSERT_EQ(session.waitForStage(kStoryTwoStage), "");
    // Ctrl+C is a key like any other.
    session.type({"ctrl+c"});
    ASSERT_EQ(session.waitForStage(kClosingStage), "");
    session.type({"alt+x"});
    ASSERT_EQ(session.waitForStage(kCreditsStage), "");
    session.type({"Escape"});

    const auto status = session.program->waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_EQ(session.program->standardError(), "");
    EXPECT_EQ(session.program->standardOutput(), "");
}

// The prompt's highlight moves: two screenshots a little apart show it on
// different glyphs.
TEST(WindowIntroTest, ThePromptShimmers) {
    WindowSession session({.arguments = {"--window"}});
    ASSERT_EQ(session.waitForStage(kTitleStage), "");
    std::vector<int> brightGlyphs;
    // Finds the highlight as a difference: the expected page has the whole prompt in dark grey, so
    // cells on the prompt's row that do not match are the bright ones. If there are several, the
    // last one reported wins. Columns count from 1, so 0 means none.
    const auto brightAt = [&](const console::RgbPicture& shot) {
        PageBytes page = loadPicture(kBuildDirectory / "zor1.bin");
        putText(page, console::kPromptRow, 1, console::kPromptText, kDarkGrey);
        const std::vector<PageBytes> dark = {page};
        int bright = 0;
        for (const CellPosition& cell : cellsNotShowing(shot, dark)) {
            bright = cell.row == console::kPromptRow ? cell.column : bright;
        }
        return bright;
    };
    for (int shot = 0; shot < 40 && brightGlyphs.size() < 2; ++shot) {
        const int glyph = brightAt(session.x.screenshot(*session.window));
        // The same glyph in a row counts once: columns 7, 7, 8 give 7 and 8 and end the loop,
        // while 7 throughout leaves one entry after 40 shots and fails the check below.
        if (glyph != 0 && (brightGlyphs.empty() || brightGlyphs.back() != glyph)) {
            brightGlyphs.push_back(glyph);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(70));
    }
    EXPECT_EQ(brightGlyphs.size(), 2U);
}

// Keys from a file while the page shows in the window: one byte a stage.
TEST(WindowIntroTest, KeysFromAFileRunItToTheEnd) {
    const console::TemporaryDirectory scratch;
    // Five blanks for five stages: the title, two story pages, the closing picture and the
    // credits.
    console::writeFile(scratch.path() / "keys", std::string_view("     "));
    WindowSession session({.arguments = {"--window"},
                           .input = StandardInput::File,
                           .inputFile = scratch.path() / "keys"});
    const auto status = session.program->waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_EQ(session.program->standardError(), "");
}

// ---------------------------------------------------------------------------
// The window itself.

TEST(WindowTest, ClosingItEndsTheProgramAtOnceAsANormalEnd) {
    WindowSession session({.arguments = {"--window"}});
    ASSERT_EQ(session.waitForStage(kTitleStage), "");
    session.x.askToClose(*session.window);
    const auto status = session.program->waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_EQ(session.program->standardError(), "");
    EXPECT_FALSE(session.x.windowExists(*session.window));
}

// The libraries a terminal run goes without come with the window.
TEST(WindowTest, ItsLibrariesAreLoadedWithIt) {
    WindowSession session({.arguments = {"--window"}});
    ASSERT_EQ(session.waitForStage(kTitleStage), "");
    // Read while the program is still running, as a process that has ended has no mappings left.
    const std::vector<std::string> libraries = windowLibrariesMappedBy(session.program->pid());
    const auto mapped = [&](std::string_view name) {
        return std::any_of(libraries.begin(), libraries.end(), [&](const std::string& library) {
            // Library file names go on with a version, as in libSDL2-2.0.so.0, so the start alone
            // is compared.
            return fs::path(library).filename().string().starts_with(name);
        });
    };
    EXPECT_TRUE(mapped("morrowg1-window.so"));
    EXPECT_TRUE(mapped("libSDL2"));
    EXPECT_TRUE(mapped("libX11"));
    session.x.askToClose(*session.window);
    EXPECT_TRUE(session.program->waitForExit().has_value());
}

TEST(WindowTest, ClosingItInTheMiddleOfAWipeEndsTheProgram) {
    WindowSession session({.arguments = {"--window"}});
    ASSERT_EQ(session.waitForStage(kTitleStage), "");
    session.type({"space"});
    // There is no wait between the key and this request, so that it arrives while the title is
    // still giving way to the story.
    session.x.askToClose(*session.window);
    const auto status = session.program->waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
}

struct ResizeCase {
    const char* name;
    int width;
    int height;
};

class WindowResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(WindowResizeTest, ThePageRescalesToTheNewSize) {
    WindowSession session({.arguments = {"--window"}});
    ASSERT_EQ(session.waitForStage(kTitleStage), "");
    session.x.resize(*session.window, GetParam().width, GetParam().height);
    // The resize may take effect some time after the request. None of the cases has the starting
    // width of 1440, so the loop cannot end on the old size; if nothing changes in time, the
    // height check below fails.
    const auto until = std::chrono::steady_clock::now() + kGenerousDeadline;
    while (session.x.sizeOf(*session.window).width != GetParam().width &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(session.x.sizeOf(*session.window).height, GetParam().height);
    EXPECT_EQ(session.waitForStage(kTitleStage), "");
}

// The page is enlarged by whole numbers: 800 x 600 holds 720 x 540 once, with 80 and 60 pixels
// left over for the bars, and 1560 x 1100 holds 1440 x 1080 with 120 and 20 left over.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowResizeTest,
                         ::testing::Values(ResizeCase{"OnceWithBlackBars", 800, 600},
                                           ResizeCase{"OnceExactly", 720, 540},
                                           ResizeCase{"TwiceWithBlackBars", 1560, 1100}),
                         console::caseName);

// The error report goes into the window's page, and the window waits for a
// key before it closes.
TEST(WindowTest, AMissingPictureIsReportedInTheWindow) {
    const console::TemporaryDirectory directory;
    // The title's picture is the one file in the directory, so the first page shows and the
    // failure comes after the key.
    fs::copy_file(kBuildDirectory / "zor1.bin", directory.path() / "zor1.bin");
    WindowSession session({.workingDirectory = directory.path(), .arguments = {"--window"}});
    ASSERT_EQ(session.waitForStage(kTitleStage), "");
    session.type({"space"});
    // After the wipe the report scrolls up from the bottom row: the report
    // on row 23, the prompt on row 25. The address differs from build to
    // build; its digits may be any.
    const StagePages reported = [](std::uint8_t colour) {
        std::vector<PageBytes> pages;
        // Sixteen pages, from 0000:0000 to FFFF:FFFF, each with one digit repeated. A cell is
        // right if one of the pages has it so, which lets 1A2F:0034 pass: its 1 matches the second
        // page, its A the eleventh.
        for (const char digit : std::string_view("0123456789ABCDEF")) {
            PageBytes page{};
            fillCells(page, 1, console::kPageRows, 1, console::kPageColumns, colour);
            putText(
                page, 23, 1,
                std::string(kFileNotFound) + std::string(4, digit) + ":" + std::string(4, digit),
                colour);
            putText(page, 25, 1, kHitAnyKey, colour);
            pages.push_back(page);
        }
        return pages;
    };
    ASSERT_EQ(session.waitForStage(reported), "");
    // Keys typed in the short pause after the prompt shows are thrown away,
    // as on the PC; one typed after it ends the program.
    std::optional<ExitStatus> status;
    // A Return that was thrown away leaves the program running, so status is still empty after a
    // second and the key is sent again, ten times at most.
    for (int attempt = 0; attempt < 10 && !status; ++attempt) {
        session.type({"Return"});
        status = session.program->waitForExit(std::chrono::milliseconds(1000));
    }
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);
}

// ---------------------------------------------------------------------------
// When a window opens without being asked for.

struct OpeningCase {
    const char* name;
    std::vector<std::string> arguments;
    bool display;
    StandardInput input;
    bool windowOpens;
};

class WindowOpeningTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(WindowOpeningTest, OpensOnlyWhereAPersonAtADesktopStartedIt) {
    const OpeningCase& c = GetParam();
    // Started for the case without a display too: the program is not told of it, yet the last
    // check needs a screen to look at.
    VirtualXServer server(kScreenWidth, kScreenHeight);
    XClient x(server.displayName());
    WindowProgramOptions options{.binary = kBinary,
                                 .workingDirectory = kBuildDirectory,
                                 .arguments = c.arguments,
                                 .display = c.display ? server.displayName() : "",
                                 .input = c.input};
    WindowProgram program(options);
    if (c.windowOpens) {
        const auto window = x.waitForWindow(kTitle);
        ASSERT_TRUE(window.has_value()) << program.standardError();
        x.askToClose(*window);
    } else {
        // Without a window the intro runs in memory: from a pipe until its
        // end, from nothing at once to the end.
        program.closeInput();
    }
    const auto status = program.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_EQ(program.standardError(), "");
    if (!c.windowOpens) {
        EXPECT_FALSE(x.waitForWindow(kTitle, std::chrono::milliseconds(0)).has_value());
    }
}

// The first case has what it takes for a window to open unasked: a display and no input. The next
// two change one condition each, a pipe as input or no display, and no window comes. In the last,
// --window outweighs the pipe.
INSTANTIATE_TEST_SUITE_P(
    NoTerminal, WindowOpeningTest,
    ::testing::Values(
        OpeningCase{"DesktopLauncher", {}, true, StandardInput::Nothing, true},
        OpeningCase{"DesktopButInputFromAPipe", {}, true, StandardInput::Pipe, false},
        OpeningCase{"NoDisplay", {}, false, StandardInput::Nothing, false},
        OpeningCase{"AskedWithInputFromAPipe", {"--window"}, true, StandardInput::Pipe, true}),
    console::caseName);

TEST(WindowOpeningFailureTest, AskedForWithNoDisplayItSaysWhyAndEndsWithOne) {
    // No display is passed. Without --window the same lack leads to a run in memory that ends with
    // 0; asked for outright, it is an error.
    WindowProgram program(
        {.binary = kBinary, .workingDirectory = kBuildDirectory, .arguments = {"--window"}});
    const auto status = program.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);
    const std::string error = program.standardError();
    EXPECT_TRUE(error.starts_with("morrowg1: ")) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

// ---------------------------------------------------------------------------
// The program without its window library: alone in a folder, or beside a
// file of that name that is no library.

enum class WindowLibrary { Missing, NotALibrary };

struct LibraryCase {
    const char* name;
    WindowLibrary library;
    std::vector<std::string> arguments;
    int exitStatus;
    // What the one line on standard error says before the program's folder;
    // empty: nothing is said.
    std::string_view errorStart;
};

class WithoutWindowLibraryTest : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(WithoutWindowLibraryTest, AskedItSaysSoInOneLineFromADesktopItRunsWithoutAWindow) {
    const LibraryCase& c = GetParam();
    const console::TemporaryDirectory folder;
    // The copy gets a folder of its own because the program looks for the library beside itself;
    // in the build directory it could find the real one.
    const fs::path binary = folder.path() / "morrowg1";
    fs::copy_file(kBinary, binary);
    if (c.library == WindowLibrary::NotALibrary) {
        // This file exists but has no ELF header, so the loader turns it down: another failure
        // than a missing file, with a message of its own.
        console::writeFile(folder.path() / "morrowg1-window.so", std::string_view("not ELF\n"));
    }
    VirtualXServer server(kScreenWidth, kScreenHeight);
    XClient x(server.displayName());
    // The working directory is still the build directory, so the pictures are found and the
    // library is what differs from an ordinary run.
    WindowProgram program({.binary = binary,
                           .workingDirectory = kBuildDirectory,
                           .arguments = c.arguments,
                           .display = server.displayName()});
    const auto status = program.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == c.exitStatus) << describe(*status);
    const std::string error = program.standardError();
    if (c.errorStart.empty()) {
        EXPECT_EQ(error, "");
    } else {
        // The message goes on with the program's folder. canonical resolves symbolic links, so a
        // temporary directory reached through one is compared by its real path.
        EXPECT_TRUE(
            error.starts_with(std::string(c.errorStart) + fs::canonical(folder.path()).string()))
            << error;
        // One line break in all, and the next check puts it at the end: together they allow
        // exactly one whole line.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_TRUE(error.ends_with('\n')) << error;
    }
    EXPECT_FALSE(x.waitForWindow(kTitle, std::chrono::milliseconds(0)).has_value());
}

// The same two folders are tried with and without --window: asked for, the window's absence ends
// the program with 1 and a reason; unasked, the intro runs silently and ends with 0.
INSTANTIATE_TEST_SUITE_P(
    Library, WithoutWindowLibraryTest,
    ::testing::Values(
        LibraryCase{"AskedWhereItIsMissing",
                    WindowLibrary::Missing,
                    {"--window"},
                    1,
                    "morrowg1: no window library: morrowg1-window.so is neither in "},
        LibraryCase{"AskedWhereItIsNoLibrary",
                    WindowLibrary::NotALibrary,
                    {"--window"},
                    1,
                    "morrowg1: cannot load the window library: "},
        LibraryCase{"DesktopLauncherWhereItIsMissing", WindowLibrary::Missing, {}, 0, ""},
        LibraryCase{"DesktopLauncherWhereItIsNoLibrary", WindowLibrary::NotALibrary, {}, 0, ""}),
    console::caseName);

}  // namespace
}  // namespace morrowg1::e2e
