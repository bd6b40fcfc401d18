#include <gtest/gtest.h>

#include <map>
#include <string>

#include "raster/PixelScaling.h"
#include "tests/support/CaseName.h"

namespace morrowg1::raster {
namespace {

// Every row different from every other, and no two neighbours in a row
// alike, so that each pixel of an enlargement tells where it came from.
IndexedImage numberedImage(int width, int height) {
    IndexedImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.push_back(static_cast<console::ColourIndex>((y * 7 + x * 3) % 251));
        }
    }
    return image;
}

struct ScalingCase {
    std::string name;
    int width;
    int height;
    int across;
    int targetHeight;
    int fewestRepeats;  // of any source row
    int mostRepeats;
};

class PixelScalingTest : public ::testing::TestWithParam<ScalingCase> {};

TEST_P(PixelScalingTest, EveryPixelIsACopyAndRowsRepeatEvenlyInOrder) {
    const ScalingCase& test = GetParam();
    const IndexedImage image = numberedImage(test.width, test.height);
    const IndexedImage large = enlarged(image, test.across, test.targetHeight);
    ASSERT_EQ(large.width, test.width * test.across);
    ASSERT_EQ(large.height, test.targetHeight);
    ASSERT_EQ(large.pixels.size(), static_cast<std::size_t>(large.width * large.height));

    std::map<int, int> repeatsOfRow;
    int source = 0;
    for (int y = 0; y < large.height; ++y) {
        // Rows only ever move on, one source row at a time.
        if (source + 1 < image.height && large.at(0, y) == image.at(0, source + 1)) {
            ++source;
        }
        ++repeatsOfRow[source];
        for (int x = 0; x < large.width; ++x) {
            ASSERT_EQ(large.at(x, y), image.at(x / test.across, source))
                << "pixel " << x << "," << y << " from row " << source;
        }
    }
    ASSERT_EQ(static_cast<int>(repeatsOfRow.size()), image.height) << "rows were left out";
    for (const auto& [row, repeats] : repeatsOfRow) {
        EXPECT_GE(repeats, test.fewestRepeats) << "row " << row;
        EXPECT_LE(repeats, test.mostRepeats) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelScalingTest,
    ::testing::Values(ScalingCase{"Unchanged", 6, 5, 1, 5, 1, 1},
                      ScalingCase{"ThreeTimesBothWays", 6, 5, 3, 15, 3, 3},
                      ScalingCase{"RowsOnceOrTwice", 6, 5, 1, 7, 1, 2},
                      // The 720 x 400 mode shown 4:3 at 720 x 540, and at
                      // three times that.
                      ScalingCase{"NineDotModeAtFourByThree", 9, 400, 1, 540, 1, 2},
                      ScalingCase{"NineDotModeAtFourByThreeThrice", 9, 400, 3, 1620, 4, 5},
                      // The 640 x 400 mode at 640 x 480: one row in five twice.
                      ScalingCase{"EightDotModeAtFourByThree", 8, 400, 1, 480, 1, 2}),
    console::caseName);

TEST(PcAspectTest, TextModesFillTheMonitorsFourByThree) {
    EXPECT_EQ(pcAspectHeight(720), 540);
    EXPECT_EQ(pcAspectHeight(640), 480);
    EXPECT_EQ(pcAspectHeight(2160), 1620);
}

}  // namespace
}  // namespace morrowg1::raster
