// Text from files made safe for one line of a terminal.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"
#include "tools/picture/PrintableText.h"

namespace morrowg1::picture {
namespace {

using namespace std::string_literals;

struct PrintableCase {
    const char* name;
    std::string text;
    std::string printed;

    // gtest finds this through the argument's type and prints the case's name in place of its
    // text, which may hold control characters.
    friend void PrintTo(const PrintableCase& test, std::ostream* out) { *out << test.name; }
};

class PrintableTextTest : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTextTest, KeepsTextAndSpellsOutWhatWouldDriveTheTerminal) {
    EXPECT_EQ(printableText(GetParam().text), GetParam().printed);
}

// Malformed UTF-8 is spelled out byte by byte: an overlong slash, the surrogate U+D800, and
// U+110000, one past the last code point. A well-formed C1 control gets one escape for its code
// instead: 0xC2 0x9B is U+009B. Its literal is split because the hex escape would take the 2 as
// another digit, and the s suffix keeps a NUL from ending the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTextTest,
    testing::Values(PrintableCase{"PlainText", "castle.ans: line 3", "castle.ans: line 3"},
                    PrintableCase{"Glyphs", "found '\u2588\u2593\u2592 \u2554\u2550'",
                                  "found '\u2588\u2593\u2592 \u2554\u2550'"},
                    PrintableCase{"FourByteCharacter", "\U0001F319 moon", "\U0001F319 moon"},
                    PrintableCase{"EscapeSequence", "\x1b[2J\x1b[31mred", "\\x1B[2J\\x1B[31mred"},
                    PrintableCase{"LineEnds", "one\ntwo\rthree", "one\\x0Atwo\\x0Dthree"},
                    PrintableCase{"NulAndDelete", "a\0b\x7f"s, "a\\x00b\\x7F"},
                    PrintableCase{"C1Control",
                                  "\xc2\x9b"
                                  "2J",
                                  "\\x9B2J"},
                    PrintableCase{"LoneHighByte", "caf\xe9", "caf\\xE9"},
                    PrintableCase{"CutSequence", "\xe2\x96", "\\xE2\\x96"},
                    PrintableCase{"OverlongSlash", "\xc0\xaf", "\\xC0\\xAF"},
                    PrintableCase{"Surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
                    PrintableCase{"BeyondUnicode", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}),
    console::caseName);

struct ShortenedCase {
    const char* name;
    std::string text;
    // Counted in characters, not bytes, and without the three dots a cut adds.
    std::size_t characters;
    std::string shortened;

    friend void PrintTo(const ShortenedCase& test, std::ostream* out) { *out << test.name; }
};

class ShortenedTextTest : public testing::TestWithParam<ShortenedCase> {};

TEST_P(ShortenedTextTest, CutsAtAWholeCharacter) {
    EXPECT_EQ(shortenedText(GetParam().text, GetParam().characters), GetParam().shortened);
}

// A text of exactly the allowed length stays whole, without dots. The block glyphs take three
// bytes each in UTF-8, so a limit of 2 keeps 6 bytes; cutting after 2 bytes would leave a broken
// sequence.
INSTANTIATE_TEST_SUITE_P(Texts, ShortenedTextTest,
                         testing::Values(ShortenedCase{"Shorter", "glyph", 8, "glyph"},
                                         ShortenedCase{"Exactly", "glyphs", 6, "glyphs"},
                                         ShortenedCase{"Longer", "foreground", 4, "fore..."},
                                         ShortenedCase{"AfterAGlyph", "\u2588\u2593\u2592\u2591", 2,
                                                       "\u2588\u2593..."},
                                         ShortenedCase{"Empty", "", 3, ""}),
                         console::caseName);

}  // namespace
}  // namespace morrowg1::picture
