/*
 * Each named picture is decoded from its .bin file, drawn as a PNG in memory and compared with the
 * PNG of the same name in the docs folder. The test passes only while the two show the same
 * pixels. The drawing options are fixed in the test, so the stored PNG has to be made with
 * matching ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/PngReading.h"
#include "tests/support/TemporaryDirectory.h"
#include "tools/picture/ImageFile.h"
#include "tools/picture/png/PngPicture.h"

namespace morrowg1::picture {
namespace {

namespace fs = std::filesystem;
using console::fileBytes;

const fs::path kDocs = MORROWG1_DOCS_DIR;
const fs::path kPictures = MORROWG1_PICTURE_DIR;

struct ScreenshotCase {
    std::string name;
};

class ScreenshotTest : public ::testing::TestWithParam<ScreenshotCase> {};

// The README shows what the build makes of today's pictures.
TEST_P(ScreenshotTest, ShowsThePictureAsTheToolDrawsIt) {
    const std::string name = GetParam().name;
    const auto page = picture::decodeScreenImage(fileBytes(kPictures / (name + ".bin")));
    // Stops before std::get below, which would throw on a failed decoding. The streamed message is
    // evaluated only on failure.
    ASSERT_TRUE(std::holds_alternative<console::PageBytes>(page)) << std::get<std::string>(page);
    const auto drawn = pngOfPage(std::get<console::PageBytes>(page), {{1, 9, true}, true});
    ASSERT_TRUE(std::holds_alternative<raster::PngBytes>(drawn));
    const fs::path shot = kDocs / (name + ".png");
    ASSERT_TRUE(fs::exists(shot)) << shot;
    // Decoded pixels are compared rather than file bytes, so a PNG compressed differently still
    // matches.
    EXPECT_EQ(console::decodePng(fileBytes(shot)).pixels,
              console::decodePng(std::get<raster::PngBytes>(drawn)).pixels)
        << shot << " is out of date: cmake --build build --target morrowg1_screenshots";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenshotTest,
                         ::testing::Values(ScreenshotCase{"zor1"}, ScreenshotCase{"zor2"},
                                           ScreenshotCase{"zor3"}, ScreenshotCase{"story1"}),
                         console::caseName);

}  // namespace
}  // namespace morrowg1::picture
