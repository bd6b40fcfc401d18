// Help text turned into man(7) source: each shape of the help's layout to
// the request that lays it out the same way, and the usual short usage
// into the sections of a manual page.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"
#include "tools/manual/ManualPage.h"
#include "tools/manual/UsageText.h"

namespace morrowg1::manual {
namespace {

const PageHeading kHeading{"TOOL", "1", "2026-12-26", "morrowg1 1.0.0", "User Commands"};

std::string bodyOf(const std::string& page) {
    return page.substr(page.find('\n') + 1);
}

TEST(RoffPageTest, StartsWithTheTitleLine) {
    EXPECT_EQ(roffPage("", kHeading),
              ".TH \"TOOL\" 1 \"2026\\-12\\-26\" \"morrowg1 1.0.0\" \"User Commands\"\n");
}

struct LayoutCase {
    std::string name;
    std::string text;
    std::string roff;
};

class RoffLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RoffLayoutTest, LaysTheHelpOutAsItIsLaidOut) {
    EXPECT_EQ(bodyOf(roffPage(GetParam().text, kHeading)), GetParam().roff);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RoffLayoutTest,
    ::testing::Values(
        LayoutCase{"LinesOfAParagraphRunOn", "DESCRIPTION\n    one two\n    three\n\n    four\n",
                   ".SH \"DESCRIPTION\"\none two three\n.PP\nfour\n"},
        LayoutCase{"SynopsisKeepsItsLines", "SYNOPSIS\n    tool a\n    tool b\n",
                   ".SH \"SYNOPSIS\"\ntool a\n.br\ntool b\n"},
        LayoutCase{"TermAndTextIsADefinition",
                   "EXIT STATUS\n    0   done, and\n        well\n    2   wrong\n",
                   ".SH \"EXIT STATUS\"\n.TP\n0\ndone, and well\n.TP\n2\nwrong\n"},
        LayoutCase{"DeeperLinesBelongToTheLineAbove",
                   "EXAMPLES\n    tool a\n        Does a.\n    tool b\n        Does b.\n",
                   ".SH \"EXAMPLES\"\n.TP\ntool a\nDoes a.\n.TP\ntool b\nDoes b.\n"},
        LayoutCase{"ASubcommandsParagraphsAndOptionsStayUnderIt",
                   "SUBCOMMANDS\n    run FILE\n        Runs it.\n\n        Twice.\n\n"
                   "        --fast  quickly\n",
                   ".SH \"SUBCOMMANDS\"\n.TP\nrun FILE\nRuns it.\n.RS\n.PP\nTwice.\n.TP\n"
                   "\\-\\-fast\nquickly\n.RE\n"},
        LayoutCase{"ALongTermWithItsTextBelow",
                   "OPTIONS\n    --a-very-long-option\n                quite so\n",
                   ".SH \"OPTIONS\"\n.TP\n\\-\\-a\\-very\\-long\\-option\nquite so\n"},
        // Roff would take a line that starts with a dot for a request, and
        // a backslash for an escape.
        LayoutCase{"DotsAndBackslashesArePrinted", "FILES\n    .bin files in C:\\PICS\n",
                   ".SH \"FILES\"\n\\&.bin files in C:\\ePICS\n"}),
    console::caseName);

TEST(ManualFromUsageTest, GivesEachPartOfTheUsageItsSection) {
    const std::string usage =
        "Usage: prog [--x]\n"
        "\n"
        "Does a thing\n"
        "well.\n"
        "\n"
        "Keys: any key\n"
        "ends it.\n"
        "\n"
        "Options:\n"
        "  --x     the x\n"
        "          and more\n"
        "\n"
        "Exit status: 0 always.\n";
    EXPECT_EQ(manualFromUsage(usage, "prog - a thing"),
              "NAME\n    prog - a thing\n"
              "\nSYNOPSIS\n    prog [--x]\n"
              "\nDESCRIPTION\n    Does a thing\n    well.\n"
              "\nKEYS\n    Any key\n    ends it.\n"
              "\nOPTIONS\n      --x     the x\n              and more\n"
              "\nEXIT STATUS\n    0 always.\n");
}

// A colon inside a sentence is no label.
TEST(ManualFromUsageTest, AColonInsideASentenceStartsNoSection) {
    EXPECT_EQ(
        manualFromUsage("Usage: p\n\nIt reads two files: a and b.\n", "p - q"),
        "NAME\n    p - q\n\nSYNOPSIS\n    p\n\nDESCRIPTION\n    It reads two files: a and b.\n");
}

// A usage too long for a line goes on below it, and the description may
// follow it with no blank line between; options may come without a label.
TEST(ManualFromUsageTest, TakesAUsageOverTwoLinesAndOptionsWithoutALabel) {
    const std::string usage =
        "Usage: serve [--a]\n"
        "             [--b]\n"
        "Serves it.\n"
        "\n"
        "  --a N   the a\n"
        "  --b     the b\n";
    EXPECT_EQ(manualFromUsage(usage, "serve - it"),
              "NAME\n    serve - it\n"
              "\nSYNOPSIS\n    serve [--a] [--b]\n"
              "\nDESCRIPTION\n    Serves it.\n"
              "\nOPTIONS\n      --a N   the a\n      --b     the b\n");
}

}  // namespace
}  // namespace morrowg1::manual
