// The bash completion of morrowg1-picture against the tool's own help: what
// it offers at each place is what the help names there, so a subcommand,
// option or format added to the tool and not to the completion fails here.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProcessRun.h"

namespace morrowg1::packaging {
namespace {

using console::runProcess;
using Words = std::set<std::string>;

const std::string kTool = MORROWG1_PICTURE_TOOL;
const std::string kCompletion = MORROWG1_COMPLETION;

std::string helpOf(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{kTool};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProcess(command).standardOutput;
}

// Every first capture of `pattern` over the lines of the section.
Words matchesIn(const std::string& text, const std::string& section, const std::regex& pattern) {
    Words words;
    std::istringstream lines(text);
    bool inSection = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() != ' ') {
            inSection = line == section;
            continue;
        }
        std::smatch match;
        if (inSection && std::regex_search(line, match, pattern)) {
            words.insert(match[1]);
        }
    }
    return words;
}

// The words bash offers with the command line typed so far; the last word
// is the one being completed.
Words offered(const std::vector<std::string>& typed) {
    std::string words = "morrowg1-picture";
    for (const std::string& word : typed) {
        words += " '" + word + "'";
    }
    const std::string script = "source '" + kCompletion + "'; COMP_WORDS=(" + words +
                               "); COMP_CWORD=" + std::to_string(typed.size()) +
                               "; _morrowg1_picture; printf '%s\\n' \"${COMPREPLY[@]}\"";
    const auto result = runProcess({"/bin/bash", "--norc", "-c", script});
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    Words reply;
    std::istringstream lines(result.standardOutput);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            reply.insert(line);
        }
    }
    return reply;
}

const std::regex kSubcommandInSynopsis("^ +morrowg1-picture ([a-z]+)");
const std::regex kOptionInSynopsis("^ +morrowg1-picture (--[a-z]+)$");
const std::regex kOptionInDescription("^ +(--[a-z-]+)");
const std::regex kFormatName("^    ([a-z]+)  ");

Words subcommands() {
    return matchesIn(helpOf({"--help"}), "SYNOPSIS", kSubcommandInSynopsis);
}

TEST(BashCompletionTest, FirstOffersTheSubcommandsAndTheToolsOwnOptions) {
    Words expected = subcommands();
    ASSERT_FALSE(expected.empty());
    for (const std::string& option : matchesIn(helpOf({"--help"}), "SYNOPSIS", kOptionInSynopsis)) {
        expected.insert(option);
    }
    expected.insert("--help");
    EXPECT_EQ(offered({""}), expected);
}

TEST(BashCompletionTest, AfterASubcommandOffersItsOptions) {
    for (const std::string& subcommand : subcommands()) {
        Words expected =
            matchesIn(helpOf({subcommand, "--help"}), "DESCRIPTION", kOptionInDescription);
        expected.insert("--help");
        EXPECT_EQ(offered({subcommand, "-"}), expected) << subcommand;
    }
}

TEST(BashCompletionTest, AfterFromOrToOffersTheFormats) {
    const Words formats = matchesIn(helpOf({"--help"}), "FORMATS", kFormatName);
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(offered({"convert", "--from", ""}), formats);
    EXPECT_EQ(offered({"convert", "--to", ""}), formats);
}

TEST(BashCompletionTest, AFileNameIsCompletedAsOne) {
    EXPECT_EQ(offered({"check", MORROWG1_COMPLETION}), Words{MORROWG1_COMPLETION});
}

}  // namespace
}  // namespace morrowg1::packaging
