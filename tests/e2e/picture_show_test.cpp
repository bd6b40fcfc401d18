// morrowg1-picture show in a real pseudo-terminal, read back through a
// terminal emulator: the picture as a person sees it, in its place and
// blinking where it blinks, a notice instead in a window too small, gone at
// the first key with the terminal as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "console/page/Cp437.h"
#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/PtyRun.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/e2e/TerminalSession.h"
#include "tests/support/CaseName.h"
#include "tests/support/HandMadeScreenImage.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::e2e {
namespace {

namespace fs = std::filesystem;
using console::caseName;
using console::TemporaryDirectory;

const fs::path kTool = MORROWG1_PICTURE_TOOL;
const fs::path kBuildDirectory = MORROWG1_BUILD_DIR;

using namespace std::chrono_literals;

constexpr std::string_view kShellPrompt = "user@host:~$ ";

// The window the picture is shown in, and the row of the shell's prompt.
struct ShowWindow {
    int rows = kTerminalRows;
    int columns = kTerminalColumns;
    int promptRow = 5;
};

// What the shell left: its earlier output the whole width of the window on
// every row above its prompt, the cursor behind the prompt.
std::string shellScreen(const ShowWindow& window) {
    std::string screen = "\x1b[2J";
    for (int row = 1; row < window.promptRow; ++row) {
        std::string line = "output line " + std::to_string(row) + " ";
        while (static_cast<int>(line.size()) < window.columns) {
            line += static_cast<char>('a' + line.size() % 26);
        }
        screen += "\x1b[" + std::to_string(row) + ";1H" + line;
    }
    return screen + "\x1b[" + std::to_string(window.promptRow) + ";1H" + std::string(kShellPrompt);
}

// The glyphs of the window outside the page: right of it and below it.
std::vector<char32_t> glyphsOutsideThePage(const VirtualTerminal& terminal) {
    std::vector<char32_t> glyphs;
    for (int row = 1; row <= terminal.rows(); ++row) {
        const int first = row <= console::kPageRows ? console::kPageColumns + 1 : 1;
        for (int column = first; column <= terminal.columns(); ++column) {
            glyphs.push_back(terminal.glyph(row, column));
        }
    }
    return glyphs;
}

PtyRunOptions showOptions(const fs::path& folder, const std::vector<std::string>& arguments,
                          const ShowWindow& window) {
    PtyRunOptions options;
    options.binary = kTool;
    options.arguments = arguments;
    options.workingDirectory = folder;
    options.rows = window.rows;
    options.columns = window.columns;
    return options;
}

// What lies outside the page once the picture shows: blanks, whatever the
// shell left there.
std::vector<char32_t> blanksOutsideThePage(const ShowWindow& window) {
    const VirtualTerminal blank(window.rows, window.columns);
    return glyphsOutsideThePage(blank);
}

class ShownPicture : public TerminalSession {
  public:
    ShownPicture(const fs::path& folder, const std::vector<std::string>& arguments,
                 const ShowWindow& window = {})
        : TerminalSession(shellScreen(window), showOptions(folder, arguments, window)),
          blankOutside_(blanksOutsideThePage(window)) {}

    bool blankOutsideThePage() const { return glyphsOutsideThePage(terminal()) == blankOutside_; }

  private:
    std::vector<char32_t> blankOutside_;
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

// The title picture with one of its glyphs set blinking, in a file.
struct BlinkingPicture {
    explicit BlinkingPicture(const fs::path& folder)
        : page(loadPicture(kBuildDirectory / "zor1.bin")), file(folder / "blinking.bin") {
        std::tie(row, column) = visibleCellFrom(page, 10);
        page[console::cellOffset(row, column) + 1] |= 0x80;
        glyph = console::cp437ToUnicode(page[console::cellOffset(row, column)]);
        console::writeFile(file, console::handMadeScreenImage(page));
    }

    console::PageBytes page;
    fs::path file;
    int row = 1;
    int column = 1;
    char32_t glyph = U' ';
};

enum class BlinkPhase { Shown, Dark };

// The phase in which the window's top-left corner shows the picture: every
// cell of the page in its place, the blinking one shown or dark. None while
// anything else is there.
std::optional<BlinkPhase> phaseShown(const VirtualTerminal& terminal,
                                     const BlinkingPicture& picture) {
    for (int row = 1; row <= console::kPageRows; ++row) {
        const bool rest =
            row == picture.row
                ? rowShowsPicture(terminal, picture.page, row, 1, picture.column - 1) &&
                      rowShowsPicture(terminal, picture.page, row, picture.column + 1)
                : rowShowsPicture(terminal, picture.page, row);
        if (!rest) {
            return std::nullopt;
        }
    }
    const char32_t blinking = terminal.glyph(picture.row, picture.column);
    if (blinking == picture.glyph) {
        return BlinkPhase::Shown;
    }
    return blinking == U' ' ? std::optional(BlinkPhase::Dark) : std::nullopt;
}

// Through a few blink phases, every screen shows the picture in place, and
// the blinking cell both shown and dark.
void expectBlinkingInPlace(ShownPicture& shown, const BlinkingPicture& picture) {
    bool onlyThePictureSeen = true;
    bool shownSeen = false;
    bool darkSeen = false;
    shown.watchFor(1200ms, [&](const VirtualTerminal& terminal) {
        const std::optional<BlinkPhase> phase = phaseShown(terminal, picture);
        onlyThePictureSeen = onlyThePictureSeen && phase.has_value() && shown.blankOutsideThePage();
        shownSeen = shownSeen || phase == BlinkPhase::Shown;
        darkSeen = darkSeen || phase == BlinkPhase::Dark;
    });
    EXPECT_TRUE(onlyThePictureSeen) << shown.dump();
    EXPECT_TRUE(shownSeen) << "the blinking cell never showed";
    EXPECT_TRUE(darkSeen) << "the blinking cell never went dark";
    EXPECT_FALSE(shown.terminal().cursorVisible());
}

// A key ends the show: the window blank, the cursor at the top, the terminal
// in its modes.
void expectEndedByAKey(ShownPicture& shown) {
    shown.run().sendKeys("x");
    const std::optional<ExitStatus> status = shown.run().waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(describe(*status), describe({true, 0}));
    for (int row = 1; row <= shown.terminal().rows(); ++row) {
        EXPECT_EQ(shown.terminal().rowText(row), "") << "row " << row;
    }
    EXPECT_TRUE(shown.terminal().cursorVisible());
    EXPECT_EQ(shown.terminal().cursor(), (console::TerminalCursor{1, 1}));
    EXPECT_EQ(console::modesDifference(shown.run().modesBefore(), shown.run().modesAfter()), "");
}

struct WindowCase {
    const char* name;
    ShowWindow window;
};

class PictureShowWindowTest : public testing::TestWithParam<WindowCase> {};

TEST_P(PictureShowWindowTest, ShowsTheProgramsPictureInPlaceBlinkingUntilAKey) {
    const TemporaryDirectory folder;
    const BlinkingPicture picture(folder.path());
    ShownPicture shown(folder.path(), {"show", picture.file.string()}, GetParam().window);
    ASSERT_TRUE(shown.waitFor([&](const VirtualTerminal& terminal) {
        return phaseShown(terminal, picture).has_value();
    })) << shown.dump();
    const console::Attribute attribute = picture.page[console::cellOffset(3, 40) + 1];
    EXPECT_EQ(pcForeground(shown.terminal().cell(3, 40), ColourNaming::Standard16),
              console::foregroundOf(attribute));
    expectBlinkingInPlace(shown, picture);
    expectEndedByAKey(shown);
}

// The intro's first operation scrolls the terminal when the shell left the
// cursor on row 25 or below; the picture is shown where it is all the same,
// and the shell's output beside it and below it is blanked.
INSTANTIATE_TEST_SUITE_P(Windows, PictureShowWindowTest,
                         testing::Values(WindowCase{"EightyByTwentyFive", {25, 80, 5}},
                                         WindowCase{"PromptOnTheBottomRow", {25, 80, 25}},
                                         WindowCase{"Larger", {30, 100, 30}}),
                         caseName);

TEST(PictureShowTest, InAWindowTooSmallTheNoticeShowsThenThePageWholeWhenItGrows) {
    const TemporaryDirectory folder;
    const BlinkingPicture picture(folder.path());
    ShownPicture shown(folder.path(), {"show", picture.file.string()}, {24, 80, 24});
    const std::vector<NoticeLine> notice{{12, 23, "The intro needs a window of 80 x 25."},
                                         {13, 31, "This one is 80 x 24."}};
    ASSERT_TRUE(shown.waitFor([&](const VirtualTerminal& terminal) {
        return showsOnlyTheNotice(terminal, notice);
    })) << shown.dump();
    // The page blinks on in memory; nothing of it may reach the window.
    bool onlyNoticeSeen = true;
    shown.watchFor(800ms, [&](const VirtualTerminal& terminal) {
        onlyNoticeSeen = onlyNoticeSeen && showsOnlyTheNotice(terminal, notice);
    });
    EXPECT_TRUE(onlyNoticeSeen) << shown.dump();

    shown.resize(console::kPageRows, console::kPageColumns);
    std::string halfDrawnSeen;
    ASSERT_TRUE(shown.waitFor([&](const VirtualTerminal& terminal) {
        if (phaseShown(terminal, picture)) {
            return true;
        }
        if (halfDrawnSeen.empty() && !showsOnlyTheNotice(terminal, notice)) {
            halfDrawnSeen = shown.dump();
        }
        return false;
    })) << shown.dump();
    EXPECT_EQ(halfDrawnSeen, "") << "the page came whole, in one frame";
    expectBlinkingInPlace(shown, picture);
    expectEndedByAKey(shown);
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

// ANSI art of `rows` lines, each "line NN" from 01.
std::string numberedLines(int rows) {
    std::string art;
    for (int row = 1; row <= rows; ++row) {
        art += (row < 10 ? "line 0" : "line ") + std::to_string(row) + "\r\n";
    }
    return art;
}

// The picture's row shown at the top of the window and at its bottom.
bool showsLines(const VirtualTerminal& terminal, int top) {
    const auto line = [](int row) { return (row < 10 ? "line 0" : "line ") + std::to_string(row); };
    return terminal.rowText(1) == line(top) &&
           terminal.rowText(console::kPageRows) == line(top + console::kPageRows - 1);
}

struct ScrollStep {
    std::string keys;  // as the terminal sends them
    int top;           // the picture's line then at the top
};

TEST(PictureShowTest, ALongPieceScrollsWithTheKeysOfAViewer) {
    const TemporaryDirectory folder;
    console::writeFile(folder.path() / "long.ans", numberedLines(60));
    ShownPicture shown(folder.path(), {"show", "long.ans"});
    ASSERT_TRUE(shown.waitFor([](const VirtualTerminal& terminal) {
        return showsLines(terminal, 1);
    })) << shown.dump();
    const std::vector<ScrollStep> steps = {
        {"\x1b[B", 2},   {"\x1b[6~", 27}, {"\x1b[6~", 36}, {"\x1b[A", 35},
        {"\x1b[5~", 10}, {"\x1b[H", 1},   {"\x1b[F", 36},  {"x", 36},
    };
    for (const ScrollStep& step : steps) {
        shown.run().sendKeys(step.keys);
        EXPECT_TRUE(shown.waitFor([&](const VirtualTerminal& terminal) {
            return showsLines(terminal, step.top);
        })) << "after key "
            << &step - steps.data() << ":\n"
            << shown.dump();
    }
    // A key that moves nothing leaves the page as it was; q leaves.
    shown.run().sendKeys("q");
    const std::optional<ExitStatus> status = shown.run().waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(describe(*status), describe({true, 0}));
    EXPECT_EQ(shown.terminal().rowText(1), "");
    EXPECT_EQ(console::modesDifference(shown.run().modesBefore(), shown.run().modesAfter()), "");
}

// A hand-made SAUCE record for ANSI art of this width and height.
std::string ansiSauce(std::uint16_t width, std::uint16_t lines) {
    std::string record = "\x1aSAUCE00";
    record.resize(1 + 94, ' ');
    record += '\x01';  // character data
    record += '\x01';  // ANSI
    for (const std::uint16_t word : {width, lines, std::uint16_t{0}, std::uint16_t{0}}) {
        record += static_cast<char>(word & 0xFF);
        record += static_cast<char>(word >> 8);
    }
    record.resize(1 + 128, '\0');
    return record;
}

TEST(PictureShowTest, AWidePiecePansHalfAPageAtATime) {
    std::string art;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 160; ++column) {
            art += static_cast<char>('a' + column / 10);
        }
    }
    const TemporaryDirectory folder;
    console::writeFile(folder.path() / "wide.ans", art + ansiSauce(160, 25));
    ShownPicture shown(folder.path(), {"show", "wide.ans"});
    const auto startsWith = [&](char letter) {
        return shown.waitFor([letter](const VirtualTerminal& terminal) {
            return textAt(terminal, 1, 1, 10) == std::string(10, letter) &&
                   textAt(terminal, 25, 71, 10) == std::string(10, static_cast<char>(letter + 7));
        });
    };
    ASSERT_TRUE(startsWith('a')) << shown.dump();
    shown.run().sendKeys("\x1b[C");
    EXPECT_TRUE(startsWith('e')) << shown.dump();
    shown.run().sendKeys("\x1b[C");
    EXPECT_TRUE(startsWith('i')) << shown.dump();
    shown.run().sendKeys("\x1b[D");
    EXPECT_TRUE(startsWith('e')) << shown.dump();
    shown.run().sendKeys("\x1b");
    const std::optional<ExitStatus> status = shown.run().waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(describe(*status), describe({true, 0}));
}

// A terminal to show on, but standard output in a file: the person asked for
// bytes in the file, and a page of escape codes there would help no one.
TEST(PictureShowTest, WithStandardOutputInAFileItSaysSoAndDrawsNothing) {
    const TemporaryDirectory folder;
    console::writeFile(folder.path() / "zor1.bin",
                       console::handMadeScreenImage(loadPicture(kBuildDirectory / "zor1.bin")));
    EmulatedScreen screen;
    screen.feed(shellScreen(ShowWindow{}));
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
