// Every format to every other and back: the cells come back as they were,
// and the first file comes back byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/tools/picture/PictureSamples.h"
#include "tools/picture/FormatRegistry.h"

namespace morrowg1::picture {
namespace {

struct FormatPair {
    std::string first;
    std::string second;
    std::string name;

    friend void PrintTo(const FormatPair& pair, std::ostream* out) { *out << pair.name; }
};

std::vector<FormatPair> everyPair() {
    const std::vector<std::string> names = {"image", "source", "ans", "bin", "xb"};
    std::vector<FormatPair> pairs;
    for (const auto& first : names) {
        for (const auto& second : names) {
            // A format is paired with itself too, so five names give 25 pairs. The underscore
            // keeps the joined name valid as a gtest name.
            pairs.push_back({first, second, first + "_" + second});
        }
    }
    return pairs;
}

class RoundTripTest : public testing::TestWithParam<FormatPair> {
  protected:
    // format() hands out references to formats found through this registry, so it is a member and
    // lives as long as the test body.
    const FormatRegistry formats_ = standardFormats();

    const PictureFormat& format(const std::string& name) const {
        const PictureFormat* found = formats_.named(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
};

TEST_P(RoundTripTest, CellsAndTheFirstFileComeBackExactly) {
    const FormatPair& pair = GetParam();
    // The sample page depends on whether ANSI is on either side of the trip, so both names are
    // looked at.
    const bool throughAnsi = pair.first == "ans" || pair.second == "ans";
    const Picture original = samplePage(throughAnsi);
    const PictureFormat& first = format(pair.first);
    const PictureFormat& second = format(pair.second);

    // Each step works on what the one before gave back, not on the original, so a loss in either
    // format is carried to the end.
    const Bytes firstFile = bytesFrom(first.write(original));
    const Picture readFirst = pictureFrom(first.read(firstFile));
    const Bytes secondFile = bytesFrom(second.write(readFirst));
    const Picture readSecond = pictureFrom(second.read(secondFile));
    const Bytes firstAgain = bytesFrom(first.write(readSecond));

    // The cells are held against the original and the bytes against the first file, so whatever
    // the first format stores besides cells has to survive the second as well.
    EXPECT_EQ(firstDifferentCell(original, readSecond), "");
    EXPECT_TRUE(firstAgain == firstFile)
        << pair.first << " file changed on the way through " << pair.second;
}

INSTANTIATE_TEST_SUITE_P(EveryPair, RoundTripTest, testing::ValuesIn(everyPair()),
                         console::caseName);

// Sizes a format holds exactly at its largest, and refuses one past it with
// a reason, never writing a size that reads back as another.
struct SizeCase {
    const char* name;
    std::string format;
    int width;
    int height;
    bool written;
    std::string reason;  // a part of it

    friend void PrintTo(const SizeCase& size, std::ostream* out) { *out << size.name; }
};

// 65535 is the most a 16-bit size field holds; 65536 cut to 16 bits would read back as 0. The
// dump's 510 is 2 * 255, since SAUCE keeps half the width of such a file in one byte.
std::vector<SizeCase> sizeCases() {
    return {
        {"AnsiAtTheWidest", "ans", 4096, 2, true, ""},
        {"AnsiPastTheWidest", "ans", 4097, 1, false, "ANSI art is read at most 4096 wide"},
        {"AnsiAtTheTallest", "ans", 1, 65535, true, ""},
        {"AnsiPastTheTallest", "ans", 1, 65536, false, "SAUCE, which gives ANSI art its size"},
        {"DumpAtTheWidest", "bin", 510, 1, true, ""},
        {"DumpPastTheWidest", "bin", 511, 1, false, "at most 510 columns"},
        {"XBinAtTheTallest", "xb", 1, 65535, true, ""},
        {"XBinPastTheTallest", "xb", 1, 65536, false, "XBin holds at most 65535"},
        {"XBinPastTheWidest", "xb", 65536, 1, false, "XBin holds at most 65535"},
    };
}

class WriterSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(WriterSizeTest, HoldsTheSizeExactlyOrRefuses) {
    const SizeCase& size = GetParam();
    const FormatRegistry formats = standardFormats();
    const PictureFormat& format = *formats.named(size.format);
    Picture picture = blankPicture(size.width, size.height);
    // Marked corners, so that a size read back wrong shows in the cells too.
    picture.cell(0, 0) = {'<', 0x1E};
    // cell takes the row first, while blankPicture takes the width first.
    picture.cell(size.height - 1, size.width - 1) = {'>', 0x4F};
    const WriteResult written = format.write(picture);
    // A refusal has to be a FormatFailure whose reason contains the expected part. There is then
    // no file to read back, so the test ends here.
    if (!size.written) {
        ASSERT_TRUE(std::holds_alternative<FormatFailure>(written));
        EXPECT_NE(std::get<FormatFailure>(written).reason.find(size.reason), std::string::npos)
            << std::get<FormatFailure>(written).reason;
        return;
    }
    const Picture back = pictureFrom(format.read(bytesFrom(written)));
    EXPECT_EQ(firstDifferentCell(picture, back), "");
}

INSTANTIATE_TEST_SUITE_P(Largest, WriterSizeTest, testing::ValuesIn(sizeCases()),
                         console::caseName);

}  // namespace
}  // namespace morrowg1::picture
