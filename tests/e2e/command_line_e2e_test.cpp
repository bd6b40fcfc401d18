// The options as a user meets them: typed at a shell prompt on a real
// terminal, answered there, and the terminal left exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/PtyRun.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/support/CaseName.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::e2e {
namespace {

using console::fileText;
using console::TemporaryDirectory;

// The path comes from a macro set when the tests are built.
const std::filesystem::path kBinary = MORROWG1_BINARY;

// The prompt the shell left on row 5, the cursor behind it.
constexpr std::string_view kShellScreen = "\x1b[2J\x1b[5;1Huser@host:~$ ";
constexpr std::string_view kPrompt = "user@host:~$ ";

// What one run left behind, copied out so that the tests can check it after the terminal and the
// process are gone. It keeps its default values if the program did not end in time.
struct Answered {
    ExitStatus status;
    // Rows 5 onwards as the terminal shows them, trailing blanks cut.
    std::vector<std::string> rows;
    termios modesBefore{};
    termios modesAfter{};
    bool cursorVisible = false;
    std::string standardOutput;
};

std::string trimmed(std::string text) {
    // For a text of blanks only, the search gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Runs the program with the arguments; standard output goes to a file when
// asked, so that the terminal shows only what went to standard error.
Answered answerTo(const std::vector<std::string>& arguments, bool outputToFile) {
    // The directory and the screen are declared before the run, so they are destroyed after it and
    // stay valid as long as it uses them.
    const TemporaryDirectory directory;
    EmulatedScreen screen;
    // The prompt has to be on the screen before the program starts, so that its first output lands
    // behind it on row 5.
    screen.feed(kShellScreen);
    PtyRunOptions options;
    options.binary = kBinary;
    options.workingDirectory = directory.path();
    options.arguments = arguments;
    if (outputToFile) {
        options.standardOutputFile = directory.path() / "out";
    }
    PtyRun run(screen, options);
    Answered answered;
    const std::optional<ExitStatus> status = run.waitForExit();
    EXPECT_TRUE(status.has_value()) << "still running";
    if (!status) {
        return answered;
    }
    answered.status = *status;
    // Index 0 is terminal row 5, the prompt's row, and index 1 is row 6.
    for (int row = 5; row <= kTerminalRows; ++row) {
        answered.rows.push_back(trimmed(textAt(screen.terminal(), row, 1, kTerminalColumns)));
    }
    answered.modesBefore = run.modesBefore();
    answered.modesAfter = run.modesAfter();
    answered.cursorVisible = screen.terminal().cursorVisible();
    if (outputToFile) {
        // Read here because the directory is gone once the function returns.
        answered.standardOutput = fileText(*options.standardOutputFile);
    }
    return answered;
}

// Checks that the terminal modes are the same before and after, the cursor is visible, and the
// prompt still stands at the start of its row. A program that cleared the screen or moved the
// prompt would fail the last check.
void expectTerminalUntouched(const Answered& answered) {
    EXPECT_EQ(console::modesDifference(answered.modesBefore, answered.modesAfter), "");
    EXPECT_TRUE(answered.cursorVisible);
    // Guards front() below. A failed ASSERT leaves only this helper, so the calling test goes on
    // and needs its own size check before it indexes rows.
    ASSERT_FALSE(answered.rows.empty());
    // The prompt is trimmed as the rows were: with nothing printed behind it, the row has lost its
    // final blank and would not match the full prompt.
    EXPECT_TRUE(answered.rows.front().starts_with(trimmed(std::string(kPrompt))))
        << answered.rows.front();
}

struct HelpCase {
    const char* name;
    const char* option;
};

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, UsageFollowsThePromptAndTheShellGetsItsTerminalBack) {
    // Output stays on the terminal here, so the usage line shows directly behind the prompt, on
    // the same row.
    const Answered answered = answerTo({GetParam().option}, false);
    EXPECT_TRUE(answered.status.exited);
    EXPECT_EQ(answered.status.code, 0) << describe(answered.status);
    expectTerminalUntouched(answered);
    ASSERT_GE(answered.rows.size(), 2U);
    EXPECT_EQ(answered.rows[0],
              std::string(kPrompt) + "Usage: morrowg1 [--window] [--help | --version]");
    // The file name may stand in any row, so the help text can be rearranged without breaking the
    // test.
    bool namesThePictures = false;
    for (const std::string& row : answered.rows) {
        namesThePictures = namesThePictures || row.find("zor1.bin") != std::string::npos;
    }
    EXPECT_TRUE(namesThePictures);
}

INSTANTIATE_TEST_SUITE_P(Options, HelpTest,
                         ::testing::Values(HelpCase{"Long", "--help"}, HelpCase{"Short", "-h"}),
                         console::caseName);

TEST(VersionTest, OneLineWithTheVersionAndStatusZero) {
    // With standard output in a file, its bytes can be compared exactly, newline included, and the
    // terminal check covers what is left on the screen.
    const Answered answered = answerTo({"--version"}, true);
    EXPECT_TRUE(answered.status.exited);
    EXPECT_EQ(answered.status.code, 0) << describe(answered.status);
    // The macro must be a string literal, since the compiler joins it with its neighbours into one
    // text.
    EXPECT_EQ(answered.standardOutput, "morrowg1 " MORROWG1_EXPECTED_VERSION "\n");
    expectTerminalUntouched(answered);
}

TEST(UnknownArgumentTest, OneLineOnStandardErrorNothingOnOutputStatusTwo) {
    // Sending output to a file separates the two streams: the message seen on the terminal can
    // then only have come by way of standard error or the terminal itself.
    const Answered answered = answerTo({"--fullscreen"}, true);
    EXPECT_TRUE(answered.status.exited);
    EXPECT_EQ(answered.status.code, 2) << describe(answered.status);
    EXPECT_EQ(answered.standardOutput, "");
    expectTerminalUntouched(answered);
    ASSERT_GE(answered.rows.size(), 2U);
    EXPECT_EQ(answered.rows[0],
              std::string(kPrompt) + "morrowg1: unknown argument '--fullscreen' (try --help)");
    // An empty row 6 shows that the message took one line and that no usage text followed it.
    EXPECT_EQ(answered.rows[1], "");
}

}  // namespace
}  // namespace morrowg1::e2e
