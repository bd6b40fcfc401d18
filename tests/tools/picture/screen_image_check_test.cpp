// check's verdict on screen image files: whether the program loads them, and
// what is odd about them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/HandMadeScreenImage.h"
#include "tests/tools/picture/PictureSamples.h"
#include "tools/picture/ScreenImageCheck.h"

namespace morrowg1::picture {
namespace {

// The header's length and dataBytes are separate, so a case can make them disagree: length 4000
// with dataBytes 1000 gives a file that promises more than it holds.
Bytes image(std::uint8_t marker, std::uint16_t segment, std::uint16_t offset, std::uint16_t length,
            std::size_t dataBytes, std::uint8_t attribute = 0x07) {
    Bytes file = console::HandMadeImageHeader{marker, segment, offset, length}.bytes();
    for (std::size_t cell = 0; cell < dataBytes / 2; ++cell) {
        file.push_back(' ');
        file.push_back(attribute);
    }
    // The loop writes whole cells, so an odd count needs one more byte: 3999 gives 1999 pairs and
    // a last character without its attribute.
    if (dataBytes % 2 == 1) {
        file.push_back(' ');
    }
    return file;
}

// The file must already hold its header and at least count cells, because nothing here checks the
// index.
Bytes withBlinkingCells(Bytes file, std::size_t count) {
    for (std::size_t cell = 0; cell < count; ++cell) {
        // Seven header bytes come first, then character and attribute in turn, so the first
        // attribute is at index 8. Setting the top bit keeps the colours: 0x07 becomes 0x87.
        file[7 + cell * 2 + 1] |= 0x80;
    }
    return file;
}

Bytes withTrailing(Bytes file, std::string_view bytes) {
    file.insert(file.end(), bytes.begin(), bytes.end());
    return file;
}

struct CheckCase {
    const char* name;
    Bytes file;
    bool loads;
    // Parts of the failure, or of the oddities in order; none for a clean file.
    std::vector<std::string> says;

    // GoogleTest finds this by argument-dependent lookup and prints the name rather than the bytes
    // of the whole file.
    friend void PrintTo(const CheckCase& check, std::ostream* out) { *out << check.name; }
};

std::vector<CheckCase> checkCases() {
    return {
        {"Clean", image(0xFD, 0xB800, 0, 4000, 4000), true, {}},
        {"Empty", {}, false, {"short file: 0 bytes"}},
        {"HeaderCutShort", Bytes{0xFD, 0x00, 0xB8}, false, {"short file: 3 bytes"}},
        {"DataCutShort", image(0xFD, 0xB800, 0, 4000, 1000), false, {"short file", "4000", "1000"}},
        {"LengthZero", image(0xFD, 0xB800, 0, 0, 0), true, {"length is 0, not 4000"}},
        {"HalfAPage",
         image(0xFD, 0xB800, 0, 2000, 2000),
         true,
         {"length is 2000, not 4000: only the first 1000 cells"}},
        {"OddLength", image(0xFD, 0xB800, 0, 3999, 3999), true, {"first 2000 cells"}},
        {"LongerThanAPage",
         image(0xFD, 0xB800, 0, 4100, 4100),
         true,
         {"length is 4100", "100 bytes past the page"}},
        {"OtherMarker", image(0x00, 0xB800, 0, 4000, 4000), true, {"marker is 0x00, not 0xFD"}},
        {"OtherSegment", image(0xFD, 0xB000, 0x10, 4000, 4000), true, {"saved from B000:0010"}},
        {"BlinkingCells",
         withBlinkingCells(image(0xFD, 0xB800, 0, 4000, 4000), 3),
         true,
         {"3 cells have the blink bit"}},
        {"BytesAfterTheData",
         withTrailing(image(0xFD, 0xB800, 0, 4000, 4000), "xyz"),
         true,
         {"3 bytes follow the data"}},
        {"RecordAfterTheData", withSauce(image(0xFD, 0xB800, 0, 4000, 4000), {}), true, {}},
        {"ManyOddities",
         withBlinkingCells(image(0x01, 0xB800, 0, 2, 2), 1),
         true,
         {"marker is 0x01", "length is 2", "1 cell has the blink bit"}},
    };
}

class ScreenImageCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(ScreenImageCheckTest, SaysWhatTheProgramWouldDo) {
    const CheckCase& expected = GetParam();
    const ImageCheck check = checkScreenImage(expected.file);
    EXPECT_EQ(check.loads, expected.loads);
    if (!expected.loads) {
        // Each part is searched for from the start of the failure, so their order does not matter
        // here, unlike the oddities below.
        for (const std::string& part : expected.says) {
            EXPECT_NE(check.failure.find(part), std::string::npos) << check.failure;
        }
        return;
    }
    std::string all;
    // The newline keeps the end of one oddity from joining the start of the next into a false
    // match.
    for (const std::string& oddity : check.oddities) {
        all += oddity + "\n";
    }
    if (expected.says.empty()) {
        // The loop below checks nothing when no parts are given, so a file that should have no
        // oddities needs its own check.
        EXPECT_TRUE(check.oddities.empty()) << all;
    }
    std::size_t from = 0;
    for (const std::string& part : expected.says) {
        const std::size_t at = all.find(part, from);
        EXPECT_NE(at, std::string::npos) << part << " not in\n" << all;
        // The search goes on from the start of the match, so a later part may be in the same
        // oddity but not in an earlier one. In ManyOddities the marker must come before the
        // length, and the length before the blink bit. After a miss the position stays, so the
        // remaining parts are still tested.
        from = at == std::string::npos ? from : at;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ScreenImageCheckTest, testing::ValuesIn(checkCases()),
                         console::caseName);

}  // namespace
}  // namespace morrowg1::picture
