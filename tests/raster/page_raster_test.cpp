#include <gtest/gtest.h>

#include "raster/PageRaster.h"
#include "raster/VgaFont.h"
#include "tests/support/CaseName.h"

namespace morrowg1::raster {
namespace {

using console::Attribute;
using console::PageBytes;

constexpr Attribute kYellowOnBlue = 0x1E;
constexpr Attribute kBlinkingWhiteOnRed = 0xCF;

PageBytes pageWith(int row, int column, std::uint8_t code, Attribute attribute) {
    PageBytes page{};
    page[console::cellOffset(row, column)] = code;
    page[console::cellOffset(row, column) + 1] = attribute;
    return page;
}

// Row r holds codes r*10 ... so that every code stands in some cell; every
// cell light grey on black.
PageBytes everyCode() {
    PageBytes page{};
    for (int code = 0; code < kCodeCount; ++code) {
        page[static_cast<std::size_t>(code) * 2] = static_cast<std::uint8_t>(code);
        page[static_cast<std::size_t>(code) * 2 + 1] = 0x07;
    }
    return page;
}

struct SizeCase {
    std::string name;
    RasterOptions options;
    int width;
    int height;
};

class RasterSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RasterSizeTest, ImageIsTheCellsTimesTheFactors) {
    const auto image = renderPage(PageBytes{}, vgaGlyphs(), GetParam().options);
    EXPECT_EQ(image.width, GetParam().width);
    EXPECT_EQ(image.height, GetParam().height);
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width * image.height));
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterSizeTest,
                         ::testing::Values(SizeCase{"NineDots", {1, 9, false}, 720, 400},
                                           SizeCase{"EightDots", {1, 8, false}, 640, 400},
                                           SizeCase{"NineDotsTwice", {2, 9, false}, 1440, 800},
                                           SizeCase{"EightDotsThrice", {3, 8, false}, 1920, 1200},
                                           SizeCase{"NineDotsAspect", {1, 9, true}, 2160, 1600},
                                           SizeCase{"EightDotsAspect", {1, 8, true}, 3200, 2400},
                                           SizeCase{
                                               "NineDotsAspectTwice", {2, 9, true}, 4320, 3200}),
                         console::caseName);

TEST(PageRasterTest, GlyphPixelsInForegroundOthersInBackground) {
    const std::uint8_t code = 'A';
    const auto image = renderPage(pageWith(2, 3, code, kYellowOnBlue), vgaGlyphs(), {1, 9, false});
    const int left = 2 * 9;
    const int top = 16;
    int lit = 0;
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            const bool on = glyphPixel(vgaGlyph(code), y, x);
            lit += on ? 1 : 0;
            EXPECT_EQ(image.at(left + x, top + y), on ? 14 : 1) << x << "," << y;
        }
        EXPECT_EQ(image.at(left + 8, top + y), 1) << "ninth column, row " << y;
    }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(image.at(left - 1, top), 0);  // the black cell beside it
}

TEST(PageRasterTest, NinthColumnRepeatsTheEighthOnlyForC0ToDF) {
    const auto image = renderPage(everyCode(), vgaGlyphs(), {1, 9, false});
    int litOutsideTheRange = 0;
    for (int code = 0; code < kCodeCount; ++code) {
        const int left = (code % 80) * 9;
        const int top = (code / 80) * kGlyphHeight;
        const bool copies = code >= 0xC0 && code <= 0xDF;
        for (int y = 0; y < kGlyphHeight; ++y) {
            const bool eighth = image.at(left + 7, top + y) == 7;
            litOutsideTheRange += (!copies && eighth) ? 1 : 0;
            EXPECT_EQ(image.at(left + 8, top + y), copies && eighth ? 7 : 0)
                << "code " << code << ", row " << y;
        }
    }
    EXPECT_GT(litOutsideTheRange, 0) << "no glyph outside 0xC0-0xDF reaches the eighth column";
}

TEST(PageRasterTest, EightDotCellsAreTheGlyphAlone) {
    const auto image = renderPage(pageWith(1, 2, 0xC4, kYellowOnBlue), vgaGlyphs(), {1, 8, false});
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            EXPECT_EQ(image.at(8 + x, y), glyphPixel(vgaGlyph(0xC4), y, x) ? 14 : 1);
        }
        EXPECT_EQ(image.at(16, y), 0);
    }
}

TEST(PageRasterTest, ScaleAndAspectRepeatEachPixelExactly) {
    const PageBytes page = pageWith(1, 1, 'M', kYellowOnBlue);
    const auto native = renderPage(page, vgaGlyphs(), {1, 9, false});
    for (const RasterOptions options :
         {RasterOptions{3, 9, false}, RasterOptions{1, 9, true}, RasterOptions{2, 8, true}}) {
        const auto factors = pixelFactors(options);
        const auto large = renderPage(page, vgaGlyphs(), options);
        const auto small = renderPage(page, vgaGlyphs(), {1, options.letterSpacing, false});
        for (int y = 0; y < large.height; y += 7) {
            for (int x = 0; x < large.width; x += 5) {
                ASSERT_EQ(large.at(x, y), small.at(x / factors.across, y / factors.down))
                    << x << "," << y << " at " << factors.across << " x " << factors.down;
            }
        }
    }
    EXPECT_EQ(pixelFactors({2, 9, true}).across, 6);
    EXPECT_EQ(pixelFactors({2, 9, true}).down, 8);
    EXPECT_EQ(native.at(0, 0), renderPage(page, vgaGlyphs(), {2, 9, false}).at(1, 1));
}

TEST(PageRasterTest, HiddenBlinkPhaseLeavesOnlyTheBackground) {
    const PageBytes page = pageWith(1, 1, 0xDB, kBlinkingWhiteOnRed);
    const auto shown = renderPage(page, vgaGlyphs(), {}, BlinkPhase::shown);
    const auto hidden = renderPage(page, vgaGlyphs(), {}, BlinkPhase::hidden);
    EXPECT_EQ(shown.at(3, 3), 15);
    EXPECT_EQ(hidden.at(3, 3), 4);
    EXPECT_TRUE(pageShowsBlink(page, vgaGlyphs()));
}

TEST(PageRasterTest, BlinkThatChangesNothingIsNoBlink) {
    EXPECT_FALSE(pageShowsBlink(pageWith(1, 1, 'A', kYellowOnBlue), vgaGlyphs()));
    EXPECT_FALSE(pageShowsBlink(pageWith(1, 1, ' ', kBlinkingWhiteOnRed), vgaGlyphs()));
}

}  // namespace
}  // namespace morrowg1::raster
