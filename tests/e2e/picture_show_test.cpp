// morrowg1-picture show in a real pseudo-terminal, read back through a
// terminal emulator: the picture as a person sees it, blinking where it
// blinks, gone at the first key with the terminal as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/page/Cp437.h"
#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/PtyRun.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::e2e {
namespace {

namespace fs = std::filesystem;
using console::TemporaryDirectory;

const fs::path kTool = MORROWG1_PICTURE_TOOL;
const fs::path kBuildDirectory = MORROWG1_BUILD_DIR;

constexpr std::string_view kShellScreen = "\x1b[2J\x1b[5;1Huser@host:~$ ";

class ShownPicture {
  public:
    ShownPicture(const fs::path& folder, const std::vector<std::string>& arguments) {
        screen_.feed(kShellScreen);
        PtyRunOptions options;
        options.binary = kTool;
        options.arguments = arguments;
        options.workingDirectory = folder;
        run_.emplace(screen_, options);
    }

    const VirtualTerminal& terminal() const { return screen_.terminal(); }
    PtyRun& run() { return *run_; }
    bool waitFor(const std::function<bool(const VirtualTerminal&)>& condition) {
        return run_->waitUntil([&] { return condition(terminal()); });
    }
    std::string dump() const { return screenDump(terminal()); }

  private:
    EmulatedScreen screen_;
    std::optional<PtyRun> run_;
};

// The first cell from the given row on whose glyph shows.
std::pair<int, int> visibleCellFrom(const console::PageBytes& page, int firstRow) {
    for (int row = firstRow; row <= console::kPageRows; ++row) {
        for (int column = 1; column <= console::kPageColumns; ++column) {
            const std::uint8_t code = page[console::cellOffset(row, column)];
            if (code != 0 && code != 32 && code != 255) {
                return {row, column};
            }
        }
    }
    return {firstRow, 1};
}

// A screen image file: marker, segment B800, offset 0, length, the page.
void writeScreenImage(const fs::path& path, const console::PageBytes& page) {
    std::vector<std::uint8_t> bytes{0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F};
    bytes.insert(bytes.end(), page.begin(), page.end());
    console::writeFile(path, bytes);
}

TEST(PictureShowTest, ShowsTheProgramsPictureBlinkingUntilAKey) {
    // The title picture with one of its glyphs set blinking.
    console::PageBytes page = loadPicture(kBuildDirectory / "zor1.bin");
    const auto [row, column] = visibleCellFrom(page, 10);
    page[console::cellOffset(row, column) + 1] |= 0x80;
    const char32_t glyph = console::cp437ToUnicode(page[console::cellOffset(row, column)]);
    const TemporaryDirectory folder;
    const fs::path picture = folder.path() / "blinking.bin";
    writeScreenImage(picture, page);

    ShownPicture shown(folder.path(), {"show", picture.string()});
    ASSERT_TRUE(shown.waitFor([&](const VirtualTerminal& terminal) {
        return firstRowNotShowing(terminal, page, 1, console::kPageRows) == 0;
    })) << shown.dump();
    const console::Attribute attribute = page[console::cellOffset(3, 40) + 1];
    EXPECT_EQ(pcForeground(shown.terminal().cell(3, 40), ColourNaming::Standard16),
              console::foregroundOf(attribute));
    EXPECT_TRUE(shown.waitFor([&](const VirtualTerminal& terminal) {
        return terminal.glyph(row, column) == U' ';
    })) << "the blinking cell never went dark";
    EXPECT_TRUE(shown.waitFor([&](const VirtualTerminal& terminal) {
        return terminal.glyph(row, column) == glyph;
    })) << "the blinking cell never came back";
    EXPECT_FALSE(shown.terminal().cursorVisible());

    shown.run().sendKeys("x");
    const std::optional<ExitStatus> status = shown.run().waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(screenBlank(shown.terminal())) << shown.dump();
    EXPECT_TRUE(shown.terminal().cursorVisible());
    EXPECT_EQ(console::modesDifference(shown.run().modesBefore(), shown.run().modesAfter()), "");
}

TEST(PictureShowTest, ASmallAnsiPictureIsPaddedAndItsWarningFollowsTheShow) {
    const TemporaryDirectory folder;
    console::writeFile(folder.path() / "hello.ans", std::string_view("\x1b[1;33;44mHello"));
    ShownPicture shown(folder.path(), {"show", "hello.ans"});
    ASSERT_TRUE(shown.waitFor([](const VirtualTerminal& terminal) {
        return textAt(terminal, 1, 1, 5) == "Hello" && rowBlank(terminal, 5);
    })) << shown.dump();
    EXPECT_EQ(pcForeground(shown.terminal().cell(1, 1), ColourNaming::Standard16), 14);
    EXPECT_EQ(shown.terminal().cell(1, 1).backgroundIndex, console::ansiColourOf(1));
    // The shell's prompt is covered by the page's black spaces.
    EXPECT_TRUE(rowBlank(shown.terminal(), 5));
    EXPECT_TRUE(cellsBlank(shown.terminal(), 2, 1, 80));

    shown.run().sendKeys("\r");
    const std::optional<ExitStatus> status = shown.run().waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, 0);
    // Longer than a row, so the terminal wraps it.
    EXPECT_EQ(shown.terminal().rowText(1) + shown.terminal().rowText(2),
              "morrowg1-picture: hello.ans: warning: the picture is 80 x 1; the rest of the page "
              "is blank")
        << shown.dump();
}

// A terminal to show on, but standard output in a file: the person asked for
// bytes in the file, and a page of escape codes there would help no one.
TEST(PictureShowTest, WithStandardOutputInAFileItSaysSoAndDrawsNothing) {
    const TemporaryDirectory folder;
    writeScreenImage(folder.path() / "zor1.bin", loadPicture(kBuildDirectory / "zor1.bin"));
    EmulatedScreen screen;
    screen.feed(kShellScreen);
    PtyRunOptions options;
    options.binary = kTool;
    options.arguments = {"show", "zor1.bin"};
    options.workingDirectory = folder.path();
    options.standardOutputFile = folder.path() / "shown.txt";
    PtyRun run(screen, options);
    const std::optional<ExitStatus> status = run.waitForExit();
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(describe(*status), describe({true, 1}));
    EXPECT_EQ(run.received().find('\x1b'), std::string::npos) << run.received();
    // The line wraps at column 80, whose trailing space the row's text leaves out.
    std::string said = screen.terminal().rowText(5);
    said.resize(console::kPageColumns, ' ');
    said += screen.terminal().rowText(6);
    EXPECT_NE(said.find("morrowg1-picture: zor1.bin: cannot show it: standard output is not a "
                        "terminal"),
              std::string::npos)
        << screenDump(screen.terminal());
    EXPECT_TRUE(fs::is_empty(folder.path() / "shown.txt"));
    EXPECT_EQ(console::modesDifference(run.modesBefore(), run.modesAfter()), "");
}

}  // namespace
}  // namespace morrowg1::e2e
