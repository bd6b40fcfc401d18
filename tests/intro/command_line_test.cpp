/*
 * Checks what the program answers to its command line before the intro starts: a reply with text
 * for standard output, text for standard error and an exit status, or no reply, which lets the
 * intro run. A table feeds argument lists to replyToArguments and compares all three parts of the
 * reply. Further tests go through answerCommandLine, which takes argc and argv with the program
 * name still in front, and read the usage text for its width and content.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "intro/CommandLine.h"
#include "tests/support/CaseName.h"

namespace morrowg1::intro {
namespace {

using console::caseName;

// The build supplies the version as a string literal, which the compiler joins with its neighbours
// into one line.
constexpr std::string_view kVersionLine = "morrowg1 " MORROWG1_EXPECTED_VERSION "\n";

enum class Answer { Usage, Version, Refusal };

// One argument list, without the program name, and the kind of reply it must get.
struct ArgumentsCase {
    const char* name;
    std::vector<const char*> arguments;
    Answer answer;
    // For a refusal: the argument it names.
    std::string_view refused = "";
};

class ArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, AnswerGoesToItsStreamWithItsStatus) {
    const ArgumentsCase& testCase = GetParam();
    const std::optional<CommandLineReply> reply = replyToArguments(testCase.arguments);
    // ASSERT, because every branch below dereferences the reply.
    ASSERT_TRUE(reply.has_value());
    switch (testCase.answer) {
        case Answer::Usage:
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
        // A refusal leaves standard output empty, so a script reading it gets no usage text by
        // mistake, and status 2 sets it apart from the 0 of an answered option.
        case Answer::Refusal:
            EXPECT_EQ(reply->standardOutput, "");
            EXPECT_EQ(reply->standardError, "morrowg1: unknown argument '" +
                                                std::string(testCase.refused) + "' (try --help)\n");
            EXPECT_EQ(reply->exitStatus, 2);
            break;
    }
}

// An unknown argument wins wherever it stands: "--help zor1.bin" is refused although --help comes
// first. Among known options the first decides. Names must match exactly, so other capitals,
// shortened names and added values are refused, and so is an empty argument, which the message
// shows as ''.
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
        ArgumentsCase{"EndOfOptions", {"--"}, Answer::Refusal, "--"}),
    caseName);

TEST(ArgumentsTest, NoArgumentsLetTheIntroRun) {
    EXPECT_FALSE(replyToArguments({}).has_value());
}

TEST(ArgumentsTest, ProgramNameAloneLetsTheIntroRun) {
    const char* argv[] = {"morrowg1", nullptr};
    EXPECT_FALSE(answerCommandLine(1, argv).has_value());
}

// An argc of 0 leaves no name to skip, so the list of arguments must come out empty and not start
// past the end of argv.
TEST(ArgumentsTest, NoProgramNameLetsTheIntroRun) {
    const char* argv[] = {nullptr};
    EXPECT_FALSE(answerCommandLine(0, argv).has_value());
}

// Splits at line ends. A final line end adds no empty line, while empty lines in between are kept:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(UsageTest, FitsAnEightyColumnTerminalAndEndsWithALineEnd) {
    const std::string usage = replyToArguments(std::vector<const char*>{"--help"})->standardOutput;
    ASSERT_TRUE(usage.ends_with('\n'));
    for (const std::string& line : linesOf(usage)) {
        // At most 79 characters, so the last column stays free.
        EXPECT_LT(line.size(), 80U) << line;
    }
}

TEST(UsageTest, NamesThePicturesTheOptionsAndEveryExitStatus) {
    const std::string usage = replyToArguments(std::vector<const char*>{"-h"})->standardOutput;
    // The comma in "-h," matters: a bare "-h" would also be found inside "--help" and prove
    // nothing about the short option.
    for (const std::string_view needed :
         {"zor1.bin", "zor2.bin", "zor3.bin", "current directory", "--help", "-h,", "--version",
          "any key", "Exit status: 0", "1 after an error report", "2 for an unknown argument"}) {
        EXPECT_NE(usage.find(needed), std::string::npos) << needed;
    }
}

}  // namespace
}  // namespace morrowg1::intro
