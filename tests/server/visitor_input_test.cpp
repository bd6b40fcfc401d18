// What the server makes of a visitor's bytes before the console sees them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "server/TelnetInput.h"
#include "server/TerminalTypes.h"
#include "tests/support/CaseName.h"

namespace morrowg1::server {
namespace {

using namespace std::string_literals;

// Each chunk goes to its own take call, as bytes arriving separately would; keys is what all of
// them together must give.
struct LineEndCase {
    const char* name;
    std::vector<std::string> chunks;
    std::string keys;
};

class LineEndTest : public testing::TestWithParam<LineEndCase> {};

// One TelnetLineEnds takes every chunk of a case, because a CR at the end of one chunk decides
// what the first byte of the next one means. The keys are gathered in one string across the calls.
TEST_P(LineEndTest, TheNetworksLineEndIsTheOneCrOfTheEnterKey) {
    TelnetLineEnds lineEnds;
    std::string keys;
    for (const std::string& chunk : GetParam().chunks) {
        lineEnds.take(chunk, keys);
    }
    EXPECT_EQ(keys, GetParam().keys);
}

// The s suffix keeps the NULs: a plain literal would end at the first one. Four bytes, CR NUL CR
// NUL, give two CRs, while an LF or a NUL with no CR before it stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LineEndTest,
    testing::Values(LineEndCase{"CrLf", {"a\r\nb"}, "a\rb"},
                    LineEndCase{"CrNul", {"a\r\0b"s}, "a\rb"},
                    LineEndCase{"CutBetweenCrAndLf", {"a\r", "\nb"}, "a\rb"},
                    LineEndCase{"TwoEntersInARow", {"\r\0\r\0"s}, "\r\r"},
                    LineEndCase{"CrCrLf", {"\r\r\n"}, "\r\r"},
                    LineEndCase{"LfAloneIsCtrlJ", {"\n"}, "\n"},
                    LineEndCase{"NulAloneIsCtrlAt", {"\0"s}, "\0"s},
                    LineEndCase{"EscapeSequencesUntouched", {"\x1b[A\x1bOP"}, "\x1b[A\x1bOP"}),
    console::caseName);

// An empty size means that the payload tells nothing usable.
struct NawsCase {
    const char* name;
    std::string payload;
    std::optional<console::WindowSize> size;
};

class NawsTest : public testing::TestWithParam<NawsCase> {};

TEST_P(NawsTest, WidthThenHeightInBounds) {
    EXPECT_EQ(nawsWindowSize(GetParam().payload), GetParam().size);
}

// Two 16-bit numbers, most significant byte first, width before height, whereas WindowSize takes
// rows first. In Wide, 0x01 0x2c is 1 * 256 + 44 = 300 columns and 0x00 0x28 is 40 rows. A side of
// zero or any length but four bytes gives no size, and a side too large is cut to the limit.
INSTANTIATE_TEST_SUITE_P(
    Payloads, NawsTest,
    testing::Values(NawsCase{"PcScreen", "\0\x50\0\x19"s, console::WindowSize{25, 80}},
                    NawsCase{"Wide", "\x01\x2c\0\x28"s, console::WindowSize{40, 300}},
                    NawsCase{"HugeIsCutDown", "\xff\xff\xff\xff"s,
                             console::WindowSize{kLargestWindowSide, kLargestWindowSide}},
                    NawsCase{"ZeroSaysNothing", "\0\0\0\x19"s, std::nullopt},
                    NawsCase{"TooShort", "\0\x50\0"s, std::nullopt},
                    NawsCase{"TooLong", "\0\x50\0\x19\0"s, std::nullopt}),
    console::caseName);

struct TypeCase {
    const char* name;
    std::string sent;
    std::optional<std::string> typeName;
    bool codePage437;
};

class TerminalTypeTest : public testing::TestWithParam<TypeCase> {};

// A refused name never reaches wantsCodePage437, so a case without a typeName must have
// codePage437 false.
TEST_P(TerminalTypeTest, ANameTerminfoCouldHaveInLowerCaseAndWhetherItWantsCodePage437) {
    const auto name = terminalTypeName(GetParam().sent);
    EXPECT_EQ(name, GetParam().typeName);
    EXPECT_EQ(name && wantsCodePage437(*name), GetParam().codePage437);
}

// The name comes back in lower case or not at all. Slashes, a leading dot, a space, a control
// byte, an empty name and one of 65 characters are all refused; a dot further in is allowed.
INSTANTIATE_TEST_SUITE_P(
    Types, TerminalTypeTest,
    testing::Values(TypeCase{"TelnetsUpperCase", "XTERM-256COLOR", "xterm-256color", false},
                    TypeCase{"Plain", "screen.xterm+x", "screen.xterm+x", false},
                    TypeCase{"Ansi", "ANSI", "ansi", true},
                    TypeCase{"AnsiBbs", "ansi-bbs", "ansi-bbs", true},
                    TypeCase{"Empty", "", std::nullopt, false},
                    TypeCase{"APath", "../../etc/passwd", std::nullopt, false},
                    TypeCase{"HiddenFile", ".xterm", std::nullopt, false},
                    TypeCase{"Space", "xterm color", std::nullopt, false},
                    TypeCase{"Control", "xterm\x1b", std::nullopt, false},
                    TypeCase{"TooLong", std::string(65, 'x'), std::nullopt, false}),
    console::caseName);

// Only the size is left out here, so the 25 rows and 80 columns have to come from
// visitorTerminalOf.
TEST(VisitorTerminalTest, NoSizeIsThePcsOwnScreenAndCodePage437IsKept) {
    const VisitorTerminal terminal = visitorTerminalOf({.typeName = "xterm", .codePage437 = true});
    EXPECT_EQ(terminal.size, (console::WindowSize{25, 80}));
    EXPECT_TRUE(terminal.capabilities.codePage437);
}

}  // namespace
}  // namespace morrowg1::server
