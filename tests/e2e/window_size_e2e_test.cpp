// The real program in windows of every size, read back through a terminal
// emulator: in a window too small, a notice instead of a clipped page, keys
// still counting; the page whole at once when the window grows; in a larger
// window the page top-left and nothing else left over.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/PtyRun.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/e2e/TerminalSession.h"
#include "tests/e2e/WholeScreens.h"
#include "tests/support/CaseName.h"
#include "tests/support/ProgramsTerminal.h"
#include "tests/support/PseudoTerminal.h"

namespace morrowg1::e2e {
namespace {

using namespace std::chrono_literals;
using console::caseName;

// The program runs in this directory and picture() reads from it, so the expected pictures come
// from the files the running program draws.
const std::filesystem::path kBuildDirectory = MORROWG1_BUILD_DIR;
const std::filesystem::path kBinary = MORROWG1_BINARY;

constexpr std::string_view kShellPrompt = "user@host:~$ ";
// What the shell left: its prompt on row 2, the cursor behind it.
const std::string kShellScreen = "\x1b[2J\x1b[2;1H" + std::string(kShellPrompt);

console::PageBytes picture(int number) {
    return loadPicture(kBuildDirectory / ("zor" + std::to_string(number) + ".bin"));
}

// PtyRunOptions takes rows before columns, while the notice names the window as columns x rows: 24
// rows by 80 columns reads "80 x 24".
PtyRunOptions windowOptions(int rows, int columns) {
    PtyRunOptions options;
    options.binary = kBinary;
    options.workingDirectory = kBuildDirectory;
    options.rows = rows;
    options.columns = columns;
    return options;
}

// One run of the program in a window of the given size.
class WindowSession : public TerminalSession {
  public:
    WindowSession(int rows, int columns)
        : TerminalSession(kShellScreen, windowOptions(rows, columns)) {}

    // Bytes written to the terminal by another process, as a terminal's
    // reflow or the shell would leave them.
    void writeAsAnotherProcess(std::string_view bytes) {
        // A failed write is recorded by EXPECT_TRUE and the test runs on; the caller's next
        // waitFor then shows what did reach the terminal.
        EXPECT_TRUE(console::writeAsAnotherProcess(run().pid(), bytes));
    }
};

// True while the window holds nothing but the shell's prompt on row 2. The expected text lacks the
// prompt's last space because rowText leaves blanks at a row's end off.
bool showsTheShellAsItWas(const VirtualTerminal& terminal) {
    for (int row = 1; row <= terminal.rows(); ++row) {
        if (terminal.rowText(row) != (row == 2 ? std::string("user@host:~$") : std::string())) {
            return false;
        }
    }
    return true;
}

// Looks at cells beyond the page and says nothing about the page itself. Beside the page the check
// starts at column 81, below it at column 1, so rows 26 and on must be blank over their full
// width.
bool blankOutsideThePage(const VirtualTerminal& terminal) {
    for (int row = 1; row <= terminal.rows(); ++row) {
        // In a window exactly 80 columns wide firstOutside is 81 on page rows. The guard below
        // then skips the row, since there is no cell to look at.
        const int firstOutside = row <= console::kPageRows ? console::kPageColumns + 1 : 1;
        if (firstOutside <= terminal.columns() &&
            !cellsBlank(terminal, row, firstOutside, terminal.columns())) {
            return false;
        }
    }
    return true;
}

// A window too small in at least one direction, and the notice it must show. Each notice line
// holds its row, its first column and its text, and showsOnlyTheNotice compares the window with
// these.
struct SmallCase {
    const char* name;
    int rows;
    int columns;
    std::vector<NoticeLine> notice;
};

class SmallWindowTest : public testing::TestWithParam<SmallCase> {};

TEST_P(SmallWindowTest, ShowsTheNoticeWhileKeysCountThenThePageWholeWhenItGrows) {
    const SmallCase& small = GetParam();
    WindowSession session(small.rows, small.columns);
    // The shell's screen is still up when the session starts, so the notice has to be waited for
    // before the watches below may demand it without a break.
    ASSERT_TRUE(session.waitFor([&](const VirtualTerminal& terminal) {
        return showsOnlyTheNotice(terminal, small.notice);
    })) << session.dump();
    // The shimmer goes on in memory; nothing of it may reach the window.
    bool onlyNoticeSeen = true;
    // The flag can only go from true to false: one screen with anything but the notice fails the
    // test, even if the notice is back when the watch ends.
    session.watchFor(500ms, [&](const VirtualTerminal& terminal) {
        onlyNoticeSeen = onlyNoticeSeen && showsOnlyTheNotice(terminal, small.notice);
    });
    EXPECT_TRUE(onlyNoticeSeen) << session.dump();

    // The key ends the shimmer: the intro wipes and tells its first story
    // page, unseen.
    session.run().sendKeys(" ");
    session.watchFor(1500ms, [&](const VirtualTerminal& terminal) {
        onlyNoticeSeen = onlyNoticeSeen && showsOnlyTheNotice(terminal, small.notice);
    });
    EXPECT_TRUE(onlyNoticeSeen) << session.dump();

    // Exactly the page's size is the smallest window that is large enough, so this also tests the
    // limit itself.
    session.resize(console::kPageRows, console::kPageColumns);
    const ScreenGlyphs pageOne = storyPageOneScreen(picture(2));
    std::string halfDrawnSeen;
    // The whole page ends the wait. Until then the notice is the one other screen allowed, and the
    // first screen that is neither is dumped into halfDrawnSeen. Later ones are ignored, so the
    // failure shows where the drawing first came apart.
    ASSERT_TRUE(session.waitFor([&](const VirtualTerminal& terminal) {
        if (showsWholeScreen(terminal, pageOne)) {
            return true;
        }
        if (halfDrawnSeen.empty() && !showsOnlyTheNotice(terminal, small.notice)) {
            halfDrawnSeen = session.dump();
        }
        return false;
    })) << session.dump();
    EXPECT_EQ(halfDrawnSeen, "") << "the page came whole, in one frame";
    EXPECT_FALSE(session.terminal().cursorVisible());

    // And the intro goes on from there.
    session.run().sendKeys(" ");
    // This key was sent after the resize. Page two following it shows that the earlier key was
    // used up in the small window and that the intro stood at the wait after page one.
    EXPECT_TRUE(session.waitFor([&](const VirtualTerminal& terminal) {
        return showsWholeScreen(terminal, storyPageTwoScreen(picture(2)));
    })) << session.dump();
}

// The notice is centred with halves rounded down. In 80 columns its 36 characters leave 44, so 22
// go before it and it starts at column 23; in 79 columns 43 are left, 21 go before it and it
// starts at column 22. Two lines in 24 rows leave 22, so the first is on row 12. Thirty columns
// cannot hold 36 characters, hence the shorter wording in the last case.
INSTANTIATE_TEST_SUITE_P(
    Windows, SmallWindowTest,
    testing::Values(SmallCase{"EightyByTwentyFour",
                              24,
                              80,
                              {{12, 23, "The intro needs a window of 80 x 25."},
                               {13, 31, "This one is 80 x 24."}}},
                    SmallCase{"OneColumnShort",
                              25,
                              79,
                              {{12, 22, "The intro needs a window of 80 x 25."},
                               {13, 30, "This one is 79 x 25."}}},
                    SmallCase{"Narrow", 12, 30, {{6, 9, "Needs 80 x 25"}, {7, 10, "Now 30 x 12"}}}),
    caseName);

TEST(SmallWindowEndTest, TheProgramEndsNormallyAndLeavesABlankWindow) {
    WindowSession session(24, 80);
    // The keys are sent only after the notice is up, so that the program is known to be running in
    // the small window when they arrive.
    ASSERT_TRUE(session.waitFor([](const VirtualTerminal& terminal) {
        return terminal.rowText(12).find("needs a window of 80 x 25") != std::string::npos;
    })) << session.dump();
    // One key for each of the five waits.
    session.run().sendKeys("     ");
    const auto status = session.run().waitForExit();
    // ASSERT, because the status is dereferenced on the next line.
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(describe(*status), "exit status 0");
    // An empty difference means that the terminal modes after the run equal those recorded before
    // it.
    EXPECT_EQ(console::modesDifference(session.run().modesBefore(), session.run().modesAfter()),
              "");
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(session.terminal().rowText(row), "") << "row " << row;
    }
    EXPECT_TRUE(session.terminal().cursorVisible());
    EXPECT_EQ(session.terminal().cursor(), (console::TerminalCursor{1, 1}));
}

// Shrinks and regrows the window during the shimmer without sending a key, so the program must
// still be in its first stage when the page returns.
TEST(WindowResizeTest, ShrunkInTheShimmerTheNoticeShowsAndGrownTheShimmerComesBackWhole) {
    WindowSession session(console::kPageRows, console::kPageColumns);
    ASSERT_TRUE(session.waitFor([](const VirtualTerminal& terminal) {
        return promptHighlight(terminal, ColourNaming::Standard16).has_value();
    })) << session.dump();
    // Guards against a highlight being reported while the shell's screen is still standing.
    EXPECT_FALSE(showsTheShellAsItWas(session.terminal()));

    session.resize(20, 60);
    const std::vector<NoticeLine> notice{{10, 13, "The intro needs a window of 80 x 25."},
                                         {11, 21, "This one is 60 x 20."}};
    ASSERT_TRUE(session.waitFor([&](const VirtualTerminal& terminal) {
        return showsOnlyTheNotice(terminal, notice);
    })) << session.dump();

    session.resize(console::kPageRows, console::kPageColumns);
    const auto firstPicture = picture(1);
    // Collects the highlight's positions with repeats in a row dropped: 5, 5, 6, 7 is kept as 5,
    // 6, 7. Three entries show that the shimmer is moving again and was not just painted once.
    // Screens whose picture rows above the prompt are incomplete do not count.
    std::vector<int> highlights;
    EXPECT_TRUE(session.waitFor([&](const VirtualTerminal& terminal) {
        const auto slot = promptHighlight(terminal, ColourNaming::Standard16);
        if (!slot || firstRowNotShowing(terminal, firstPicture, 1, console::kPromptRow - 1) != 0) {
            return false;
        }
        if (highlights.empty() || highlights.back() != *slot) {
            highlights.push_back(*slot);
        }
        return highlights.size() >= 3;
    })) << session.dump();
}

struct LargerCase {
    const char* name;
    int rows;
    int columns;
};

class LargerWindowTest : public testing::TestWithParam<LargerCase> {};

// Splits a resize into its two halves, the terminal's and the program's, to put stray text on the
// window in between.
TEST_P(LargerWindowTest, ThePageStaysTopLeftAndWhatTheResizeLeftOutsideIsBlanked) {
    const LargerCase& larger = GetParam();
    WindowSession session(console::kPageRows, console::kPageColumns);
    ASSERT_TRUE(session.waitFor([](const VirtualTerminal& terminal) {
        return promptHighlight(terminal, ColourNaming::Standard16).has_value();
    })) << session.dump();

    // The window grows, and the terminal's reflow leaves pieces of the page
    // outside it and shifts the page itself, before the program hears of it.
    session.resizeEmulator(larger.rows, larger.columns);
    // Three pieces: one over the page's first row, one at the start of the last row, and one on
    // row 3 that ends at the right edge. "left over" has 9 characters, so in 120 columns it starts
    // at 112 and ends at 120.
    const std::string leftOver = "\x1b[1;1Hreflowed\x1b[" + std::to_string(larger.rows) +
                                 ";1Hleft over\x1b[3;" + std::to_string(larger.columns - 8) +
                                 "Hleft over";
    session.writeAsAnotherProcess(leftOver);
    // The row 3 piece is written last, so once it shows, all three have reached the emulator.
    // Without this wait the program could repaint first and the stray text would land on top of
    // its work.
    ASSERT_TRUE(session.waitFor([&](const VirtualTerminal& terminal) {
        return terminal.rowText(3).ends_with("left over");
    })) << session.dump();
    // From here on the program knows the new size and has to repaint.
    session.run().resize(larger.rows, larger.columns);

    const auto firstPicture = picture(1);
    EXPECT_TRUE(session.waitFor([&](const VirtualTerminal& terminal) {
        return blankOutsideThePage(terminal) &&
               firstRowNotShowing(terminal, firstPicture, 1, console::kPromptRow - 1) == 0 &&
               promptHighlight(terminal, ColourNaming::Standard16).has_value();
    })) << session.dump();
}

// The sizes differ in which pieces fall outside the page. With 25 rows only the one on row 3 does,
// with 80 columns only the one on row 40, and at 50 by 200 both do.
INSTANTIATE_TEST_SUITE_P(Windows, LargerWindowTest,
                         testing::Values(LargerCase{"Wider", 25, 120}, LargerCase{"Taller", 40, 80},
                                         LargerCase{"Both", 50, 200}),
                         caseName);

}  // namespace
}  // namespace morrowg1::e2e
