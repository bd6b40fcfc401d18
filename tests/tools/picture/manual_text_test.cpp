// Paragraphs and definitions laid out as a manual page lays them out.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"
#include "tools/picture/ManualText.h"

namespace morrowg1::picture {
namespace {

// 15 words of 4 letters: 74 columns at an indent of 0, so the filling shows.
const std::string kWords =
    "one1 two2 thr3 fou4 fiv5 six6 sev7 eig8 nin9 ten0 ele1 twe2 thi3 fot4 fif5 "
    "six7";

// A layout call beside the exact text it must give, line ends and indents included.
struct LayoutCase {
    const char* name;
    // The layout function has already run when this is set: the calls stand in the list of cases,
    // so the test body only compares two strings.
    std::string laidOut;
    std::string expected;

    // Has GoogleTest print the case's name instead of the object's raw bytes.
    friend void PrintTo(const LayoutCase& test, std::ostream* out) { *out << test.name; }
};

class ManualTextTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ManualTextTest, FillsLinesUpToTheWidth) {
    EXPECT_EQ(GetParam().laidOut, GetParam().expected);
}

// The cases meet at a width of 78 columns, indent included: 4 + 74 takes fif5, and six7 goes to
// the next line. In UnbreakableSpace 14 words reach column 73, where a plain "80" would still fit;
// the tildes hold "80 x 25" together until it is printed with spaces. Under a definition the text
// starts at column 20, and a term that reaches past it, 4 + 20 = 24, pushes the text to its own
// line.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ManualTextTest,
    testing::Values(
        LayoutCase{"ShortParagraph", filledParagraph("a few  words", 4), "    a few words\n"},
        LayoutCase{"FilledToTheWidth", filledParagraph(kWords, 4),
                   "    one1 two2 thr3 fou4 fiv5 six6 sev7 eig8 nin9 ten0 ele1 twe2 thi3 fot4 "
                   "fif5\n    six7\n"},
        LayoutCase{"UnbreakableSpace", filledParagraph(kWords.substr(0, 69) + " 80~x~25", 4),
                   "    one1 two2 thr3 fou4 fiv5 six6 sev7 eig8 nin9 ten0 ele1 twe2 thi3 fot4\n"
                   "    80 x 25\n"},
        LayoutCase{"WordLongerThanALine", filledParagraph(std::string(90, 'w') + " end", 2),
                   "  " + std::string(90, 'w') + "\n  end\n"},
        LayoutCase{"Definition", definition("--scale N", "every pixel N times", 4, 20),
                   "    --scale N       every pixel N times\n"},
        LayoutCase{"DefinitionWrapsUnderItsText", definition("-x", kWords, 4, 20),
                   "    -x              one1 two2 thr3 fou4 fiv5 six6 sev7 eig8 nin9 ten0 ele1\n"
                   "                    twe2 thi3 fot4 fif5 six7\n"},
        LayoutCase{"TermTooLongForItsColumn", definition("--a-very-long-option", "its text", 4, 20),
                   "    --a-very-long-option\n                    its text\n"}),
    console::caseName);

}  // namespace
}  // namespace morrowg1::picture
