/*
 * Renders text pages into images of colour indices and compares them with the font's glyphs, pixel
 * by pixel. The helpers build a page of code and attribute bytes, renderPage draws it with a
 * scale, a cell width of 8 or 9 dots and an optional 4:3 stretch, and the tests read the result
 * through at. Cells are counted from 1 and pixels from 0, so the cell in row 2, column 3 begins at
 * x = 18, y = 16 with nine dots. The blink tests draw both phases and compare the outcome with
 * what pageShowsBlink and cellShowsBlink answer.
 */
#include <gtest/gtest.h>

#include "raster/PageRaster.h"
#include "raster/VgaFont.h"
#include "tests/support/CaseName.h"
#include "tests/support/PageCells.h"

namespace morrowg1::raster {
namespace {

using console::Attribute;
using console::PageBytes;

// The high digit is the background and the low digit the foreground, hence the indices 1 and 14 in
// the expectations.
constexpr Attribute kYellowOnBlue = 0x1E;
// The top bit of the attribute is the blink flag, not part of the colour: 0xC gives blink and
// background 4, and 0xF gives foreground 15.
constexpr Attribute kBlinkingWhiteOnRed = 0xCF;

// A page with one cell set. All other bytes are zero, black on black, so anything drawn outside
// the cell shows up as an index other than 0.
PageBytes pageWith(int row, int column, std::uint8_t code, Attribute attribute) {
    PageBytes page{};
    console::putCell(page, row, column, code, attribute);
    return page;
}

// Row r holds codes r*10 ... so that every code stands in some cell; every
// cell light grey on black.
PageBytes everyCode() {
    PageBytes page{};
    // A cell takes two bytes, the code and then its attribute, and a row has 80 cells. Code 200
    // therefore lands in the third row, 40 cells from the left, which is where the ninth-column
    // test looks for it.
    for (int code = 0; code < kCodeCount; ++code) {
        page[static_cast<std::size_t>(code) * 2] = static_cast<std::uint8_t>(code);
        page[static_cast<std::size_t>(code) * 2 + 1] = 0x07;
    }
    return page;
}

// The options are given in the order scale, dots per cell, 4:3 stretch.
struct SizeCase {
    std::string name;
    RasterOptions options;
    int width;
    int height;
};

class RasterSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The pixels are stored without padding, one for each position. rasterSize must give the same size
// without drawing, so the two calculations cannot drift apart.
TEST_P(RasterSizeTest, ImageIsTheCellsTimesTheFactors) {
    const auto image = renderPage(PageBytes{}, vgaGlyphs(), GetParam().options);
    EXPECT_EQ(image.width, GetParam().width);
    EXPECT_EQ(image.height, GetParam().height);
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width * image.height));
    EXPECT_EQ(rasterSize(GetParam().options), (ImageSize{image.width, image.height}));
}

// The page is 80 by 25 cells of 16 rows: 80 * 9 = 720 wide and 25 * 16 = 400 high. With the
// stretch the height becomes three quarters of the width, so 720 gives 540 and 640 gives 480, and
// the scale multiplies both sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, RasterSizeTest,
    ::testing::Values(SizeCase{"NineDots", {1, 9, false}, 720, 400},
                      SizeCase{"EightDots", {1, 8, false}, 640, 400},
                      SizeCase{"NineDotsTwice", {2, 9, false}, 1440, 800},
                      SizeCase{"EightDotsThrice", {3, 8, false}, 1920, 1200},
                      SizeCase{"NineDotsAspect", {1, 9, true}, 720, 540},
                      SizeCase{"EightDotsAspect", {1, 8, true}, 640, 480},
                      SizeCase{"NineDotsAspectTwice", {2, 9, true}, 1440, 1080},
                      SizeCase{"EightDotsAspectThrice", {3, 8, true}, 1920, 1440}),
    console::caseName);

TEST(PageRasterTest, GlyphPixelsInForegroundOthersInBackground) {
    const std::uint8_t code = 'A';
    const auto image = renderPage(pageWith(2, 3, code, kYellowOnBlue), vgaGlyphs(), {1, 9, false});
    // Row 2, column 3 has two cells to its left and one row of glyphs above it.
    const int left = 2 * 9;
    const int top = 16;
    int lit = 0;
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            const bool on = glyphPixel(vgaGlyph(code), y, x);
            lit += on ? 1 : 0;
            EXPECT_EQ(image.at(left + x, top + y), on ? 14 : 1) << x << "," << y;
        }
        // 'A' lies outside the codes whose eighth column is repeated, so its ninth column is
        // background throughout.
        EXPECT_EQ(image.at(left + 8, top + y), 1) << "ninth column, row " << y;
    }
    // Guards against an empty font, with which every comparison above would hold for a blank cell.
    EXPECT_GT(lit, 10);
    EXPECT_EQ(image.at(left - 1, top), 0);  // the black cell beside it
}

// Draws all codes on one page, where a lit pixel is index 7 and an unlit one 0, and looks at the
// last two columns of each cell.
TEST(PageRasterTest, NinthColumnRepeatsTheEighthOnlyForC0ToDF) {
    const auto image = renderPage(everyCode(), vgaGlyphs(), {1, 9, false});
    int litOutsideTheRange = 0;
    for (int code = 0; code < kCodeCount; ++code) {
        const int left = (code % 80) * 9;
        const int top = (code / 80) * kGlyphHeight;
        const bool copies = code >= 0xC0 && code <= 0xDF;
        for (int y = 0; y < kGlyphHeight; ++y) {
            const bool eighth = image.at(left + 7, top + y) == 7;
            // Counts the glyphs' pixels that a renderer copying for every code would wrongly
            // repeat. With none of them, the test could not tell such a renderer from a correct
            // one.
            litOutsideTheRange += (!copies && eighth) ? 1 : 0;
            EXPECT_EQ(image.at(left + 8, top + y), copies && eighth ? 7 : 0)
                << "code " << code << ", row " << y;
        }
    }
    EXPECT_GT(litOutsideTheRange, 0) << "no glyph outside 0xC0-0xDF reaches the eighth column";
}

// 0xC4 is a code that would be widened at nine dots. At eight, the pixel at x = 16 already belongs
// to the next cell and must stay black.
TEST(PageRasterTest, EightDotCellsAreTheGlyphAlone) {
    const auto image = renderPage(pageWith(1, 2, 0xC4, kYellowOnBlue), vgaGlyphs(), {1, 8, false});
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            EXPECT_EQ(image.at(8 + x, y), glyphPixel(vgaGlyph(0xC4), y, x) ? 14 : 1);
        }
        EXPECT_EQ(image.at(16, y), 0);
    }
}

TEST(PageRasterTest, ScaleRepeatsEachPixelWhole) {
    const PageBytes page = pageWith(1, 1, 'M', kYellowOnBlue);
    const auto native = renderPage(page, vgaGlyphs(), {1, 9, false});
    const auto large = renderPage(page, vgaGlyphs(), {3, 9, false});
    // Covers two cells each way, so the borders with the black neighbours are compared too. At
    // scale 3 the pixel (5, 7) must equal the native pixel (1, 2).
    for (int y = 0; y < 2 * kGlyphHeight * 3; ++y) {
        for (int x = 0; x < 2 * 9 * 3; ++x) {
            ASSERT_EQ(large.at(x, y), native.at(x / 3, y / 3)) << x << "," << y;
        }
    }
}

// A full block (a line-drawing code, so nine columns wide at 9 dots) in the
// top-left cell, black around it: at 4:3 the first text row of 16 pixel
// rows becomes rows 0-21 (540 / 400 of them, whole rows only), at twice the
// scale rows 0-43, and no pixel is a blend.
struct AspectCase {
    std::string name;
    RasterOptions options;
    // Both limits are counted from 0 and included in the block.
    int lastLitRow;
    int lastLitColumn;
};

class PageAspectTest : public ::testing::TestWithParam<AspectCase> {};

TEST_P(PageAspectTest, TallerRowsAreWholeCopies) {
    const AspectCase& test = GetParam();
    const auto image = renderPage(pageWith(1, 1, 0xDB, kYellowOnBlue), vgaGlyphs(), test.options);
    // Goes one row and one column beyond the block, so a block drawn too large fails as surely as
    // one too small.
    for (int y = 0; y <= test.lastLitRow + 1; ++y) {
        for (int x = 0; x <= test.lastLitColumn + 1; ++x) {
            const bool inBlock = y <= test.lastLitRow && x <= test.lastLitColumn;
            ASSERT_EQ(image.at(x, y), inBlock ? 14 : 0) << x << "," << y;
        }
    }
}

// The rows fit a source row of y * 400 / height, rounded down. For EightDots, y = 19 gives 15, the
// block's last row, and y = 20 gives 16, the next cell. The columns are only scaled: 3 * 8 = 24
// dots end at 23.
INSTANTIATE_TEST_SUITE_P(Cases, PageAspectTest,
                         ::testing::Values(AspectCase{"NineDots", {1, 9, true}, 21, 8},
                                           AspectCase{"NineDotsTwice", {2, 9, true}, 43, 17},
                                           AspectCase{"EightDots", {1, 8, true}, 19, 7},
                                           AspectCase{"EightDotsThrice", {3, 8, true}, 57, 23}),
                         console::caseName);

// The hidden phase paints the foreground in the background colour. Pixel (3, 3) lies within the
// full block, so it goes from 15 to 4.
TEST(PageRasterTest, HiddenBlinkPhaseLeavesOnlyTheBackground) {
    const PageBytes page = pageWith(1, 1, 0xDB, kBlinkingWhiteOnRed);
    const auto shown = renderPage(page, vgaGlyphs(), {}, BlinkPhase::shown);
    const auto hidden = renderPage(page, vgaGlyphs(), {}, BlinkPhase::hidden);
    EXPECT_EQ(shown.at(3, 3), 15);
    EXPECT_EQ(hidden.at(3, 3), 4);
    EXPECT_TRUE(pageShowsBlink(page, vgaGlyphs()));
}

// The first cell lacks the blink flag. The second has it, but a space has no foreground pixel that
// could disappear.
TEST(PageRasterTest, BlinkThatChangesNothingIsNoBlink) {
    EXPECT_FALSE(pageShowsBlink(pageWith(1, 1, 'A', kYellowOnBlue), vgaGlyphs()));
    EXPECT_FALSE(pageShowsBlink(pageWith(1, 1, ' ', kBlinkingWhiteOnRed), vgaGlyphs()));
}

// Asked cell by cell, the answer is still what the pixels say: every glyph
// in blinking attributes with the foreground apart from the background and
// equal to it, at the VGA's nine dots, where the line glyphs' ninth column
// repeats the eighth.
class CellBlinkTest : public ::testing::TestWithParam<Attribute> {};

TEST_P(CellBlinkTest, ShowsBlinkExactlyWhereTheTwoPhasesDrawDifferentPixels) {
    constexpr int kSpacing = 9;
    // An image the size of one cell, used again for every code. The comparison relies on each
    // drawing replacing all of the cell's pixels, background included, or traces of the previous
    // glyph would remain.
    IndexedImage shown{kSpacing, kGlyphHeight,
                       std::vector<console::ColourIndex>(std::size_t{kSpacing} * kGlyphHeight)};
    IndexedImage hidden = shown;
    for (int code = 0; code < kCodeCount; ++code) {
        const console::ScreenCell cell{static_cast<std::uint8_t>(code), GetParam()};
        drawPageCell(shown, 1, 1, cell, vgaGlyphs(), kSpacing, BlinkPhase::shown);
        drawPageCell(hidden, 1, 1, cell, vgaGlyphs(), kSpacing, BlinkPhase::hidden);
        EXPECT_EQ(cellShowsBlink(cell, vgaGlyphs()), shown != hidden) << "code " << code;
    }
}

// 0x84 blinks with different colours. 0xC4 and 0x80 blink with equal ones, 4 on 4 and 0 on 0, so
// their phases look alike. The last value has no blink flag at all.
INSTANTIATE_TEST_SUITE_P(Attributes, CellBlinkTest,
                         ::testing::Values(kBlinkingWhiteOnRed, Attribute{0x84}, Attribute{0xC4},
                                           Attribute{0x80}, kYellowOnBlue));

}  // namespace
}  // namespace morrowg1::raster
