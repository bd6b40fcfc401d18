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
            pairs.push_back({first, second, first + "_" + second});
        }
    }
    return pairs;
}

class RoundTripTest : public testing::TestWithParam<FormatPair> {
  protected:
    const FormatRegistry formats_ = standardFormats();

    const PictureFormat& format(const std::string& name) const {
        const PictureFormat* found = formats_.named(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
};

TEST_P(RoundTripTest, CellsAndTheFirstFileComeBackExactly) {
    const FormatPair& pair = GetParam();
    const bool throughAnsi = pair.first == "ans" || pair.second == "ans";
    const Picture original = samplePage(throughAnsi);
    const PictureFormat& first = format(pair.first);
    const PictureFormat& second = format(pair.second);

    const Bytes firstFile = bytesFrom(first.write(original));
    const Picture readFirst = pictureFrom(first.read(firstFile));
    const Bytes secondFile = bytesFrom(second.write(readFirst));
    const Picture readSecond = pictureFrom(second.read(secondFile));
    const Bytes firstAgain = bytesFrom(first.write(readSecond));

    EXPECT_EQ(firstDifferentCell(original, readSecond), "");
    EXPECT_TRUE(firstAgain == firstFile)
        << pair.first << " file changed on the way through " << pair.second;
}

INSTANTIATE_TEST_SUITE_P(EveryPair, RoundTripTest, testing::ValuesIn(everyPair()),
                         console::caseName);

}  // namespace
}  // namespace morrowg1::picture
