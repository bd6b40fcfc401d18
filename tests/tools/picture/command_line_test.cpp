// The command line taken apart: subcommands, options in both spellings, and
// the mistakes that are usage errors before any file is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tools/picture/CommandLine.h"

namespace morrowg1::picture {
namespace {

// One command line, without the program's name, and the request it must turn into.
struct CommandCase {
    const char* name;
    std::vector<std::string> words;
    Command expected;

    friend void PrintTo(const CommandCase& command, std::ostream* out) { *out << command.name; }
};

// Compares two commands field by field for the alternatives that carry data. A new alternative
// with fields needs its own branch here, or two different values of it would count as the same.
bool same(const Command& a, const Command& b) {
    // Must come first: below, only the alternative of a is tested, and std::get on b would throw
    // if b held another one.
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
    if (const auto* png = std::get_if<PngRequest>(&a)) {
        return png->words == std::get<PngRequest>(b).words;
    }
    if (const auto* help = std::get_if<HelpRequest>(&a)) {
        return help->subcommand == std::get<HelpRequest>(b).subcommand;
    }
    if (const auto* error = std::get_if<UsageError>(&a)) {
        // The message is left out on purpose, so the table can name a usage error by its
        // subcommand alone and the wording can change freely.
        return error->subcommand == std::get<UsageError>(b).subcommand;
    }
    // Reached by VersionRequest, for which the equal index is the whole comparison.
    return true;
}

std::vector<CommandCase> commandCases() {
    // Empty braces for a format mean that the option was not given. Both "--from xb" and
    // "--to=bin" are accepted, before or after the files, and after "--" each word is a file name,
    // even "--help". The words after png are passed on unsplit, apart from a request for help.
    // Help wins over version, and a usage error names its subcommand only once a known one has
    // been read.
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
        {"PngWordsGoToPng",
         {"png", "--scale", "2", "a.ans", "a.png"},
         PngRequest{{"--scale", "2", "a.ans", "a.png"}}},
        {"Help", {"--help"}, HelpRequest{}},
        {"HelpWord", {"help"}, HelpRequest{}},
        {"HelpOnASubcommand", {"help", "png"}, HelpRequest{Subcommand::png}},
        {"HelpAfterASubcommand", {"show", "-h"}, HelpRequest{Subcommand::show}},
        {"HelpAmongPngOptions", {"png", "--scale", "2", "--help"}, HelpRequest{Subcommand::png}},
        {"HelpAsAFileName",
         {"convert", "--", "--help", "b.bin"},
         ConvertRequest{{}, {}, "--help", "b.bin"}},
        {"Version", {"--version"}, VersionRequest{}},
        {"HelpOverVersion", {"--version", "--help"}, HelpRequest{}},
        {"VersionWithMore", {"--version", "zor1.bin"}, UsageError{}},
        {"VersionAfterASubcommand", {"check", "--version", "a"}, UsageError{{}, Subcommand::check}},
        {"Nothing", {}, UsageError{}},
        {"UnknownSubcommand", {"paint"}, UsageError{}},
        {"HelpOnAnUnknownSubcommand", {"help", "paint"}, UsageError{}},
        {"ShowTakesNoTo", {"show", "--to", "ans", "a.ans"}, UsageError{{}, Subcommand::show}},
        {"CheckTakesNoFrom", {"check", "--from", "image", "a"}, UsageError{{}, Subcommand::check}},
        {"ThreeFiles", {"convert", "a", "b", "c"}, UsageError{{}, Subcommand::convert}},
        {"TwoFilesToShow", {"show", "a", "b"}, UsageError{{}, Subcommand::show}},
        {"MissingValue", {"convert", "a", "b", "--from"}, UsageError{{}, Subcommand::convert}},
        {"UnknownOption", {"check", "-v", "a"}, UsageError{{}, Subcommand::check}},
    };
}

class CommandLineTest : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, TakesTheWordsApart) {
    const Command command = parseCommandLine(GetParam().words);
    // The index is printed because it tells which kind of command came out when the kind is wrong.
    EXPECT_TRUE(same(command, GetParam().expected)) << "got alternative " << command.index();
    if (const auto* error = std::get_if<UsageError>(&command)) {
        // Makes up for what same leaves out: the wording is free, but a usage error must say
        // something.
        EXPECT_FALSE(error->message.empty());
    }
}

// The table is a function result, so ValuesIn copies the cases from the returned vector.
INSTANTIATE_TEST_SUITE_P(Words, CommandLineTest, testing::ValuesIn(commandCases()),
                         console::caseName);

}  // namespace
}  // namespace morrowg1::picture
