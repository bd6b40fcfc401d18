/*
 * Checks how a list of arguments is answered: with a CommandLineReply, which carries text for the
 * two output streams and an exit status, or with a RunRequest, which lets the intro run.
 * Table-driven tests call readArguments with the program's name already left out, one table for
 * replies and one for run requests. Two plain tests go through answerCommandLine instead, with a
 * count and an array as main receives them. The last tests take the help text out of the reply to
 * --help and check its width, its content and its note on window support.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "program/CommandLine.h"
#include "tests/support/CaseName.h"

namespace morrowg1::program {
namespace {

using console::caseName;

// The macro has to expand to a string literal, since it is joined with its two neighbours at
// compile time.
constexpr std::string_view kVersionLine = "morrowg1 " MORROWG1_EXPECTED_VERSION "\n";

// The kinds of reply. Usage and Version go to standard output with status 0; Refusal and
// NoWindowSupport go to standard error with status 2.
enum class Answer { Usage, Version, Refusal, NoWindowSupport };

// One row of the reply table. The members are filled by position, so a row that sets
// windowSupported must also write out refused, even where it is empty.
struct ArgumentsCase {
    const char* name;
    std::vector<const char*> arguments;
    Answer answer;
    // For a refusal: the argument it names.
    std::string_view refused = "";
    // Whether the build being asked about has a window. It is passed in as an argument, so one
    // test binary covers both kinds of build.
    bool windowSupported = true;
};

class ArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

// Each branch checks both streams as well as the status, so that text on the wrong stream fails
// even when its wording is right.
TEST_P(ArgumentsTest, AnswerGoesToItsStreamWithItsStatus) {
    const ArgumentsCase& testCase = GetParam();
    const auto answer = readArguments(testCase.arguments, testCase.windowSupported);
    // get_if gives null when the answer is a RunRequest; the assertion below then ends the test
    // before reply is dereferenced.
    const auto* reply = std::get_if<CommandLineReply>(&answer);
    ASSERT_NE(reply, nullptr);
    switch (testCase.answer) {
        case Answer::Usage:
            // Only the beginning is compared here; the rest of the help text is left to the
            // UsageTest tests.
            EXPECT_TRUE(reply->standardOutput.starts_with("Usage: morrowg1 "))
                << reply->standardOutput;
            EXPECT_EQ(reply->standardError, "");
            EXPECT_EQ(reply->exitStatus, 0);
            break;
        case Answer::Version:
            EXPECT_EQ(reply->standardOutput, kVersionLine);
            EXPECT_EQ(reply->standardError, "");
            EXPECT_EQ(reply->exitStatus, 0);
            break;
        case Answer::Refusal:
            EXPECT_EQ(reply->standardOutput, "");
            // The whole message is compared, quotes included, so an empty argument must show up as
            // ''. The view is turned into a string first because it is being joined with +.
            EXPECT_EQ(reply->standardError, "morrowg1: unknown argument '" +
                                                std::string(testCase.refused) + "' (try --help)\n");
            EXPECT_EQ(reply->exitStatus, 2);
            break;
        case Answer::NoWindowSupport:
            EXPECT_EQ(reply->standardOutput, "");
            EXPECT_EQ(reply->standardError, "morrowg1: this build has no window support\n");
            EXPECT_EQ(reply->exitStatus, 2);
            break;
    }
}

// The rows fix an order of precedence. An unknown argument wins wherever it stands: "--help"
// followed by "zor1.bin" is refused, and the refusal names "zor1.bin". Failing that, the first of
// help and version wins. A --window that the build cannot serve is reported only when neither
// applies, so "--window" with "-h" still gives the usage text. Options match by their exact
// spelling: capitals, shortened forms and added values are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentsTest,
    ::testing::Values(
        ArgumentsCase{"LongHelp", {"--help"}, Answer::Usage},
        ArgumentsCase{"ShortHelp", {"-h"}, Answer::Usage},
        ArgumentsCase{"Version", {"--version"}, Answer::Version},
        ArgumentsCase{"HelpBeforeVersion", {"--help", "--version"}, Answer::Usage},
        ArgumentsCase{"VersionBeforeHelp", {"--version", "-h"}, Answer::Version},
        ArgumentsCase{"Unknown", {"--verbose"}, Answer::Refusal, "--verbose"},
        ArgumentsCase{"UnknownAfterHelp", {"--help", "zor1.bin"}, Answer::Refusal, "zor1.bin"},
        ArgumentsCase{"UnknownBeforeVersion", {"-x", "--version"}, Answer::Refusal, "-x"},
        ArgumentsCase{"Empty", {""}, Answer::Refusal, ""},
        ArgumentsCase{"CapitalLetters", {"--HELP"}, Answer::Refusal, "--HELP"},
        ArgumentsCase{"Abbreviated", {"--vers"}, Answer::Refusal, "--vers"},
        ArgumentsCase{"WithValue", {"--help=all"}, Answer::Refusal, "--help=all"},
        ArgumentsCase{"SingleDashLong", {"-help"}, Answer::Refusal, "-help"},
        ArgumentsCase{"EndOfOptions", {"--"}, Answer::Refusal, "--"},
        ArgumentsCase{"WindowAbbreviated", {"--win"}, Answer::Refusal, "--win"},
        ArgumentsCase{"WindowWithValue", {"--window=1"}, Answer::Refusal, "--window=1"},
        ArgumentsCase{"UnknownAfterWindow", {"--window", "-x"}, Answer::Refusal, "-x"},
        ArgumentsCase{"HelpAfterWindow", {"--window", "--help"}, Answer::Usage},
        ArgumentsCase{"VersionBeforeWindow", {"--version", "--window"}, Answer::Version},
        ArgumentsCase{"WindowWithoutSupport", {"--window"}, Answer::NoWindowSupport, "", false},
        ArgumentsCase{"WindowTwiceWithoutSupport",
                      {"--window", "--window"},
                      Answer::NoWindowSupport,
                      "",
                      false},
        ArgumentsCase{"HelpWithoutWindowSupport", {"--window", "-h"}, Answer::Usage, "", false},
        ArgumentsCase{
            "UnknownBeforeUnsupportedWindow", {"-w", "--window"}, Answer::Refusal, "-w", false}),
    caseName);

// One row of arguments that produce no reply; window is what the resulting request must hold.
struct RunCase {
    const char* name;
    std::vector<const char*> arguments;
    bool windowSupported;
    bool window;
};

// Kept apart from ArgumentsTest because these rows expect the other alternative of the answer.
class RunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunTest, TheIntroRunsAsAsked) {
    const RunCase& testCase = GetParam();
    const auto answer = readArguments(testCase.arguments, testCase.windowSupported);
    // This must stay an assertion that ends the test: std::get on the next line throws if the
    // answer holds a reply.
    ASSERT_TRUE(std::holds_alternative<RunRequest>(answer));
    EXPECT_EQ(std::get<RunRequest>(answer), RunRequest{.window = testCase.window});
}

// Asking twice for the window is the same as asking once, and a build without a window still runs
// as long as nobody asks for one.
INSTANTIATE_TEST_SUITE_P(
    Table, RunTest,
    ::testing::Values(RunCase{"NoArguments", {}, true, false},
                      RunCase{"NoArgumentsWithoutSupport", {}, false, false},
                      RunCase{"Window", {"--window"}, true, true},
                      RunCase{"WindowTwice", {"--window", "--window"}, true, true}),
    caseName);

// A count of 1 means the program's name alone, which must not be taken for an unknown argument.
TEST(ArgumentsTest, ProgramNameAloneLetsTheIntroRun) {
    const char* argv[] = {"morrowg1", nullptr};
    EXPECT_EQ(std::get<RunRequest>(answerCommandLine(1, argv, true)), RunRequest{});
}

// A program can be started with a count of 0, and the array then holds only the closing null.
// Skipping the name regardless would give a negative number of arguments or a read past that null.
TEST(ArgumentsTest, NoProgramNameLetsTheIntroRun) {
    const char* argv[] = {nullptr};
    EXPECT_EQ(std::get<RunRequest>(answerCommandLine(0, argv, true)), RunRequest{});
}

// The help text as a user of such a build gets it, read from the reply to --help. std::get throws
// if that answer is ever a RunRequest.
std::string usage(bool windowSupported) {
    const auto answer = readArguments(std::vector<const char*>{"--help"}, windowSupported);
    return std::get<CommandLineReply>(answer).standardOutput;
}

// Splits at line ends and drops them, so a size counts the visible characters only. The final line
// end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Both builds are measured because their help texts differ. At most 79 characters pass, one short
// of the full width; size counts bytes, which equal columns only while the text is plain ASCII.
TEST(UsageTest, FitsAnEightyColumnTerminalAndEndsWithALineEnd) {
    for (const bool windowSupported : {true, false}) {
        const std::string text = usage(windowSupported);
        ASSERT_TRUE(text.ends_with('\n'));
        for (const std::string& line : linesOf(text)) {
            EXPECT_LT(line.size(), 80U) << line;
        }
    }
}

TEST(UsageTest, NamesThePicturesTheOptionsAndEveryExitStatus) {
    const std::string text = usage(true);
    // "-h," is searched with its comma because "-h" alone would already be found inside "--help".
    // The check in the loop does not stop the test, so one run lists every phrase that is absent.
    for (const std::string_view needed :
         {"zor1.bin", "zor2.bin", "zor3.bin", "current directory", "--help", "-h,", "--version",
          "--window", "any key", "Exit status: 0", "1 after an error report",
          "2 for an unknown argument"}) {
        EXPECT_NE(text.find(needed), std::string::npos) << needed;
    }
}

// Whoever reads the help of a build without a window learns that too.
TEST(UsageTest, SaysWhenTheBuildHasNoWindow) {
    // Both directions are checked: a note printed in every build would satisfy the second
    // expectation alone.
    const std::string note = "not in this build";
    EXPECT_EQ(usage(true).find(note), std::string::npos);
    EXPECT_NE(usage(false).find(note), std::string::npos);
}

}  // namespace
}  // namespace morrowg1::program
