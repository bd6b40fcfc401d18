// Pictures fitted to the 80 x 25 page: iCE backgrounds as the PC shows them
// with blink on, and the warnings for what the page cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"
#include "tools/picture/PageFitting.h"

namespace morrowg1::picture {
namespace {

struct IceCase {
    std::string name;
    Attribute ice;   // bit 7 a bright background
    Attribute page;  // what the page holds
};

class IceBackgroundTest : public testing::TestWithParam<IceCase> {};

// The dark counterpart, background & 7, not blinking: not the nearest by
// RGB, which gives brown for dark grey and light red, grey for yellow and
// white.
TEST_P(IceBackgroundTest, BecomesTheDarkColourWithoutBlink) {
    Picture picture = blankPicture(80, 25);
    picture.iceColours = true;
    picture.cell(3, 4) = {'A', GetParam().ice};
    const FittedPage fitted = fitToPage(picture);
    EXPECT_EQ(fitted.page[console::cellOffset(4, 5)], 'A');
    EXPECT_EQ(fitted.page[console::cellOffset(4, 5) + 1], GetParam().page);
    ASSERT_EQ(fitted.warnings.size(), 1u);
    EXPECT_EQ(fitted.warnings[0],
              "bright backgrounds (iCE colours) became their dark colours, as the PC shows them "
              "with blink on");
}

INSTANTIATE_TEST_SUITE_P(
    EveryBrightBackground, IceBackgroundTest,
    testing::Values(IceCase{"DarkGrey", 0x8F, 0x0F}, IceCase{"LightBlue", 0x9E, 0x1E},
                    IceCase{"LightGreen", 0xA1, 0x21}, IceCase{"LightCyan", 0xB2, 0x32},
                    IceCase{"LightRed", 0xC7, 0x47}, IceCase{"LightMagenta", 0xD0, 0x50},
                    IceCase{"Yellow", 0xE4, 0x64}, IceCase{"White", 0xF8, 0x78}),
    console::caseName);

TEST(PageFittingTest, WithoutIceBitSevenStaysBlink) {
    Picture picture = blankPicture(80, 25);
    picture.cell(0, 0) = {'B', 0xC7};
    const FittedPage fitted = fitToPage(picture);
    EXPECT_EQ(fitted.page[1], 0xC7);
    EXPECT_TRUE(fitted.warnings.empty());
}

TEST(PageFittingTest, ExactColoursBecomeTheNearestWithAWarning) {
    Picture picture = blankPicture(80, 25);
    picture.cell(0, 0) = {'C', 0x14};
    picture.exactColours.assign(picture.cells.size(), ExactColours{});
    picture.exactColours[0] = {0xFF8000, 0x000080};
    const FittedPage fitted = fitToPage(picture);
    EXPECT_EQ(fitted.page[1], 0x14);
    ASSERT_EQ(fitted.warnings.size(), 1u);
    EXPECT_EQ(fitted.warnings[0], "colours beyond the PC's 16 became the nearest PC colours");
}

}  // namespace
}  // namespace morrowg1::picture
