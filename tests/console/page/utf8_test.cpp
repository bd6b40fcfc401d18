// UTF-8 read back strictly: what an editor or a font table may hold, and the
// forms that would show a different character than the bytes say.
#include "console/page/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "tests/support/CaseName.h"

namespace morrowg1::console {
namespace {

struct SequenceCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // std::nullopt means the whole vector is refused; there is no replacement character and no
    // partial result.
    std::optional<char32_t> character;
};

class Utf8SequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Utf8SequenceTest, DecodesOnlyStrictSequences) {
    // The comparison covers the vector as a whole, so bytes left over after a complete character
    // count as a failure: 0x41 0x42 must give nothing, not U'A'.
    EXPECT_EQ(decodeUtf8Sequence(GetParam().bytes), GetParam().character);
}

// The refused rows sit just outside what a plain bit merge would accept. 0xC0 0xAF and 0xE0 0x80
// 0xAF both merge to 0x2F, a slash in more bytes than it needs; 0xED 0xA0 0x80 merges to 0xD800,
// the first surrogate; 0xF4 0x90 0x80 0x80 merges to 0x110000, one past the highest character.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8SequenceTest,
    ::testing::Values(SequenceCase{"Ascii", {0x41}, U'A'},
                      SequenceCase{"TwoBytes", {0xC3, 0xA9}, U'\u00E9'},
                      SequenceCase{"ThreeBytesFullBlock", {0xE2, 0x96, 0x88}, U'\u2588'},
                      SequenceCase{"FourBytes", {0xF0, 0x9F, 0x98, 0x80}, U'\U0001F600'},
                      SequenceCase{"HighestCharacter", {0xF4, 0x8F, 0xBF, 0xBF}, U'\U0010FFFF'},
                      SequenceCase{"PastTheHighest", {0xF4, 0x90, 0x80, 0x80}, std::nullopt},
                      SequenceCase{"OverlongSlash", {0xC0, 0xAF}, std::nullopt},
                      SequenceCase{"OverlongThreeBytes", {0xE0, 0x80, 0xAF}, std::nullopt},
                      SequenceCase{"Surrogate", {0xED, 0xA0, 0x80}, std::nullopt},
                      SequenceCase{"StrayContinuation", {0x80}, std::nullopt},
                      SequenceCase{"BrokenContinuation", {0xE2, 0x41, 0x88}, std::nullopt},
                      SequenceCase{"CutShort", {0xE2, 0x96}, std::nullopt},
                      SequenceCase{"LongerThanItsLead", {0x41, 0x42}, std::nullopt},
                      SequenceCase{"NoLeadAtAll", {0xFF}, std::nullopt},
                      SequenceCase{"Empty", {}, std::nullopt}),
    caseName);

}  // namespace
}  // namespace morrowg1::console
