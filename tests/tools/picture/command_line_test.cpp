// The command line taken apart: subcommands, options in both spellings, and
// the mistakes that are usage errors before any file is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tools/picture/CommandLine.h"

namespace morrowg1::picture {
namespace {

struct CommandCase {
    const char* name;
    std::vector<std::string> words;
    Command expected;

    friend void PrintTo(const CommandCase& command, std::ostream* out) { *out << command.name; }
};

bool same(const Command& a, const Command& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* convert = std::get_if<ConvertRequest>(&a)) {
        const auto& other = std::get<ConvertRequest>(b);
        return convert->from == other.from && convert->to == other.to &&
               convert->input == other.input && convert->output == other.output;
    }
    if (const auto* show = std::get_if<ShowRequest>(&a)) {
        const auto& other = std::get<ShowRequest>(b);
        return show->from == other.from && show->input == other.input;
    }
    if (const auto* check = std::get_if<CheckRequest>(&a)) {
        return check->input == std::get<CheckRequest>(b).input;
    }
    return true;
}

std::vector<CommandCase> commandCases() {
    return {
        {"ConvertByNames", {"convert", "a.ans", "b.bin"}, ConvertRequest{{}, {}, "a.ans", "b.bin"}},
        {"ConvertWithFormats",
         {"convert", "--from", "xb", "--to=bin", "a", "b"},
         ConvertRequest{"xb", "bin", "a", "b"}},
        {"OptionsAfterTheFiles",
         {"convert", "a", "b", "--to", "ans"},
         ConvertRequest{{}, "ans", "a", "b"}},
        {"FilesThatLookLikeOptions",
         {"convert", "--", "-a.ans", "--b.bin"},
         ConvertRequest{{}, {}, "-a.ans", "--b.bin"}},
        {"Show", {"show", "--from", "ans", "castle.txt"}, ShowRequest{"ans", "castle.txt"}},
        {"Check", {"check", "zor1.bin"}, CheckRequest{"zor1.bin"}},
        {"Help", {"--help"}, HelpRequest{}},
        {"HelpWord", {"help"}, HelpRequest{}},
        {"HelpAfterASubcommand", {"show", "-h"}, HelpRequest{}},
        {"Nothing", {}, UsageError{}},
        {"UnknownSubcommand", {"paint"}, UsageError{}},
        {"ShowTakesNoTo", {"show", "--to", "ans", "a.ans"}, UsageError{}},
        {"CheckTakesNoFrom", {"check", "--from", "image", "a"}, UsageError{}},
        {"ThreeFiles", {"convert", "a", "b", "c"}, UsageError{}},
        {"TwoFilesToShow", {"show", "a", "b"}, UsageError{}},
        {"MissingValue", {"convert", "a", "b", "--from"}, UsageError{}},
        {"UnknownOption", {"check", "-v", "a"}, UsageError{}},
    };
}

class CommandLineTest : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, TakesTheWordsApart) {
    const Command command = parseCommandLine(GetParam().words);
    EXPECT_TRUE(same(command, GetParam().expected)) << "got alternative " << command.index();
    if (const auto* error = std::get_if<UsageError>(&command)) {
        EXPECT_FALSE(error->message.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Words, CommandLineTest, testing::ValuesIn(commandCases()),
                         console::caseName);

}  // namespace
}  // namespace morrowg1::picture
