// The programs as an install leaves them: the intro started from a folder
// that has nothing to do with it, from a folder of a person's own pictures
// and from one that lacks some; the desktop entry's command on an X server
// in memory; the manual pages as man renders them. With
// MORROWG1_INSTALLED_PREFIX set (CI, after dpkg -i), the install under that
// prefix; else this build installed into a scratch folder first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/images/PictureNames.h"
#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/IntroPages.h"
#include "tests/e2e/IntroSession.h"
#include "tests/e2e/PtyRun.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/e2e/VirtualXServer.h"
#include "tests/e2e/WindowProgram.h"
#include "tests/e2e/WindowScreen.h"
#include "tests/e2e/XClient.h"
#include "tests/support/CaseName.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::e2e {
namespace {

namespace fs = std::filesystem;
using console::runProcess;

constexpr std::string_view kFileNotFound = "File not found in module MORROWG1 at address ";
constexpr std::string_view kWindowTitle = "Morrowgloom";

// The install every test here looks at, made once.
class Install {
  public:
    static const Install& get() {
        static const Install install;
        return install;
    }

    fs::path prefix() const { return prefix_; }
    fs::path intro() const { return prefix_ / MORROWG1_INSTALL_GAMESDIR / "morrowg1"; }
    fs::path pictures() const { return prefix_ / MORROWG1_INSTALL_PICTURESDIR; }
    fs::path data() const { return prefix_ / MORROWG1_INSTALL_DATAROOTDIR; }

  private:
    Install() {
        if (const char* installed = std::getenv("MORROWG1_INSTALLED_PREFIX")) {
            prefix_ = installed;
            return;
        }
        scratch_ = std::make_unique<console::TemporaryDirectory>();
        prefix_ = scratch_->path() / "usr";
        const auto result = runProcess(
            {MORROWG1_CMAKE, "--install", MORROWG1_BUILD_DIR, "--prefix", prefix_.string()});
        if (result.exitStatus != 0) {
            throw std::runtime_error("cmake --install failed: " + result.standardError);
        }
    }

    std::unique_ptr<console::TemporaryDirectory> scratch_;
    fs::path prefix_;
};

// The intro on a terminal whose shell stands in `folder`.
struct InstalledSession {
    explicit InstalledSession(const fs::path& folder) {
        screen.feed(kShellScreen);
        PtyRunOptions options;
        options.binary = Install::get().intro();
        options.workingDirectory = folder;
        run = std::make_unique<PtyRun>(screen, options);
    }

    bool shows(const fs::path& picture) {
        const console::PageBytes page = loadPicture(picture);
        return run->waitUntil([&] { return showsPicture(screen.terminal(), page, 22); });
    }

    EmulatedScreen screen;
    std::unique_ptr<PtyRun> run;
};

TEST(InstalledIntroTest, FromAnUnrelatedFolderShowsTheInstalledTitle) {
    console::TemporaryDirectory unrelated;
    InstalledSession session(unrelated.path());
    EXPECT_TRUE(session.shows(Install::get().pictures() / "zor1.bin"))
        << screenDump(session.screen.terminal());
}

// A person who made pictures of their own and runs the intro among them
// sees theirs, as with the intro of a build folder.
TEST(InstalledIntroTest, AFolderOfOwnPicturesShowsThose) {
    console::TemporaryDirectory own;
    const fs::path closing = Install::get().pictures() / "zor3.bin";
    for (const char* name : {"ZOR1.BIN", "zor2.bin", "zor3.bin"}) {
        fs::copy_file(closing, own.path() / name);
    }
    InstalledSession session(own.path());
    EXPECT_TRUE(session.shows(closing)) << screenDump(session.screen.terminal());
}

// A folder with only some of them reports the missing one, as ever.
TEST(InstalledIntroTest, AFolderWithSomeOfThemReportsTheMissingOne) {
    console::TemporaryDirectory some;
    fs::copy_file(Install::get().pictures() / "zor1.bin", some.path() / "zor1.bin");
    InstalledSession session(some.path());
    ASSERT_TRUE(session.shows(some.path() / "zor1.bin")) << screenDump(session.screen.terminal());
    session.run->sendKeys(" ");
    EXPECT_TRUE(session.run->waitUntil([&] {
        return screenDump(session.screen.terminal()).find(kFileNotFound) != std::string::npos;
    })) << screenDump(session.screen.terminal());
}

// The command of the desktop entry's Exec line, its program found on a
// desktop's PATH, which holds the games' folder.
std::vector<std::string> desktopCommand() {
    std::ifstream entry(Install::get().data() / "applications" / MORROWG1_DESKTOP_ENTRY);
    std::string line;
    while (std::getline(entry, line) && !line.starts_with("Exec=")) {
    }
    std::istringstream words(line.substr(std::string_view("Exec=").size()));
    std::vector<std::string> command;
    for (std::string word; words >> word;) {
        command.push_back(word);
    }
    return command;
}

TEST(InstalledDesktopEntryTest, ItsCommandOpensTheWindowOnTheTitle) {
    const std::vector<std::string> command = desktopCommand();
    ASSERT_FALSE(command.empty()) << "no Exec line";
    ASSERT_EQ(command.front(), "morrowg1");
    VirtualXServer server(1600, 1200);
    XClient x(server.displayName());
    // A desktop starts it in the person's home folder, which holds no pictures.
    console::TemporaryDirectory home;
    WindowProgram program({.binary = Install::get().intro(),
                           .workingDirectory = home.path(),
                           .arguments = {command.begin() + 1, command.end()},
                           .display = server.displayName()});
    const auto window = x.waitForWindow(kWindowTitle);
    ASSERT_TRUE(window.has_value()) << program.standardError();
    std::string wrong = "no screenshot";
    const auto until = std::chrono::steady_clock::now() + kGenerousDeadline;
    while (!wrong.empty() && std::chrono::steady_clock::now() < until) {
        const console::RgbPicture shot = x.screenshot(*window);
        const ExpectedLooks looks(pagesOf(IntroStage::Title, 8, Install::get().pictures()),
                                  shot.width, shot.height);
        const auto cells = cellsNotShowing(shot, looks);
        wrong = cells.empty() ? "" : describe(cells);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(wrong, "");
}

// Every word of the help, in its order, is on the rendered page, and man
// has nothing to warn of.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string lowerCase(std::string text) {
    for (char& letter : text) {
        letter = console::lowerAscii(letter);
    }
    return text;
}

struct PageCase {
    std::string name;
    std::string page;  // under share/man
    fs::path program;  // relative to the prefix
    std::string beyondTheHelp;
};

class InstalledManualPageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(InstalledManualPageTest, RendersWithoutWarningsAndSaysWhatTheHelpSays) {
    const fs::path page = Install::get().data() / "man" / GetParam().page;
    const auto rendered = runProcess(
        {"/bin/sh", "-c",
         "MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l '" + page.string() + "'"});
    EXPECT_EQ(rendered.exitStatus, 0);
    EXPECT_EQ(rendered.standardError, "");
    // Words that man hyphenated at a line's end are joined again.
    std::string flowing;
    for (const std::string& word : wordsOf(rendered.standardOutput)) {
        const bool broken = flowing.ends_with("\u2010");
        if (broken) {
            flowing.resize(flowing.size() - std::string_view("\u2010").size());
        }
        flowing += (broken || flowing.empty() ? "" : " ") + word;
    }
    const auto help =
        runProcess({(Install::get().prefix() / GetParam().program).string(), "--help"});
    std::size_t at = 0;
    flowing = lowerCase(flowing);
    for (std::string word : wordsOf(lowerCase(help.standardOutput))) {
        // The labels of a short help are the page's headings: "Keys:" its
        // KEYS, "Usage:" its SYNOPSIS.
        if (word.ends_with(':')) {
            word.pop_back();
        }
        if (word == "usage") {
            continue;
        }
        const std::size_t found = flowing.find(word, at);
        ASSERT_NE(found, std::string::npos)
            << "'" << word << "' of the help, after: " << flowing.substr(at > 80 ? at - 80 : 0, 80);
        at = found + word.size();
    }
    EXPECT_NE(flowing.find(GetParam().beyondTheHelp, at), std::string::npos)
        << "no '" << GetParam().beyondTheHelp << "' after the help";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, InstalledManualPageTest,
    ::testing::Values(
        // Where the install put the pictures, which the help leaves out.
        PageCase{"Intro", "man6/morrowg1.6.gz", fs::path(MORROWG1_INSTALL_GAMESDIR) / "morrowg1",
                 lowerCase(MORROWG1_INSTALL_PICTURESDIR "/zor1.bin")},
        PageCase{"PictureTool", "man1/morrowg1-picture.1.gz",
                 fs::path(MORROWG1_INSTALL_BINDIR) / "morrowg1-picture", "morrowg1(6)"}),
    console::caseName);

}  // namespace
}  // namespace morrowg1::e2e
