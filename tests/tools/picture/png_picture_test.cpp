/*
 * Draws text pages into PNG files, decodes the bytes again and compares the pixels with the
 * colours the page's cells call for. A page goes through pngBytes, which turns a refusal into a
 * test failure, and then to a decoder for one picture or for an animation, or to the chunk list
 * when the file's structure is in question. The tests share one pattern of steady cells; those
 * about blinking replace a single cell of it, so an animation or its absence comes from that cell
 * alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/page/Palette.h"
#include "raster/VgaFont.h"
#include "tests/support/CaseName.h"
#include "tests/support/PageCells.h"
#include "tests/support/PngReading.h"
#include "tests/tools/picture/PcPixels.h"
#include "tools/picture/png/PngPicture.h"

namespace morrowg1::picture {
namespace {

using console::Attribute;
using console::PageBytes;
using console::paletteRgb;
using console::putCell;
using console::Rgb;

constexpr Attribute kBlink = kBlinkBit;

// Every code, and every foreground on every background, without blinking.
PageBytes everyCodeAndColour() {
    PageBytes page{};
    for (std::size_t cell = 0; cell < console::kCellCount; ++cell) {
        page[cell * 2] = static_cast<std::uint8_t>(cell % 256);
        // 37 is odd, so 128 neighbouring cells take 128 different attributes, and % 128 keeps bit
        // 7 clear. Cell 1 holds code 1 with 37, or 0x25: colour 5 on colour 2.
        page[cell * 2 + 1] = static_cast<Attribute>((cell * 37) % 128);
    }
    return page;
}

// A refusal is recorded without ending the test, so the caller goes on with an empty vector.
std::vector<std::uint8_t> pngBytes(const PageBytes& page, const PngPictureOptions& options) {
    auto png = pngOfPage(page, options);
    if (const auto* error = std::get_if<std::string>(&png)) {
        ADD_FAILURE() << *error;
        return {};
    }
    return std::get<raster::PngBytes>(png);
}

bool hasChunk(const std::vector<std::uint8_t>& png, const std::string& type) {
    for (const auto& chunk : console::pngChunks(png)) {
        if (chunk.type == type) {
            return true;
        }
    }
    return false;
}

// The expected size is 80 cells by 25 rows of 16 lines: spacing 8 at scale 3 gives 80 * 8 * 3 =
// 1920 by 25 * 16 * 3 = 1200.
struct ReadBackCase {
    std::string name;
    raster::RasterOptions options;
    int width;
    int height;
};

class PngReadBackTest : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(PngReadBackTest, EveryPixelIsTheCellsGlyphInItsColours) {
    const ReadBackCase& test = GetParam();
    const PageBytes page = everyCodeAndColour();
    const auto picture = console::decodePng(pngBytes(page, {test.options, true}));
    ASSERT_EQ(picture.width, test.width);
    ASSERT_EQ(picture.height, test.height);
    EXPECT_EQ(firstWrongPixel(picture, page, test.options.letterSpacing, test.options.scale),
              std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, PngReadBackTest,
                         ::testing::Values(ReadBackCase{"NineDots", {1, 9, false}, 720, 400},
                                           ReadBackCase{"EightDots", {1, 8, false}, 640, 400},
                                           ReadBackCase{"NineDotsTwice", {2, 9, false}, 1440, 800},
                                           ReadBackCase{
                                               "EightDotsThrice", {3, 8, false}, 1920, 1200}),
                         console::caseName);

// The rows top to bottom, each run of equal rows as one.
std::vector<std::vector<Rgb>> distinctRowRuns(const console::RgbPicture& picture) {
    std::vector<std::vector<Rgb>> runs;
    for (int y = 0; y < picture.height; ++y) {
        const auto first = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
        std::vector<Rgb> row(first, first + picture.width);
        // A row is compared with the last run alone, so equal rows that lie apart stay separate
        // and the order is kept: rows A A B A give the runs A B A.
        if (runs.empty() || runs.back() != row) {
            runs.push_back(std::move(row));
        }
    }
    return runs;
}

TEST(PngPictureTest, AspectPicturesAreFourByThreeOfWholeRows) {
    const PageBytes page = everyCodeAndColour();
    const auto native = console::decodePng(pngBytes(page, {{1, 9, false}, true}));
    const auto tall = console::decodePng(pngBytes(page, {{1, 9, true}, true}));
    ASSERT_EQ(tall.width, 720);
    // 720 * 3 / 4 = 540, so the 400 native rows need 140 repeats. Native rows can equal their
    // neighbours too, which is why both pictures go through distinctRowRuns.
    ASSERT_EQ(tall.height, 540);
    // Nothing but the native rows, in order, none left out, none blended.
    EXPECT_TRUE(distinctRowRuns(tall) == distinctRowRuns(native));
}

TEST(PngPictureTest, PaletteIsThePcsSixteenColoursInOrder) {
    const auto png = pngBytes(everyCodeAndColour(), {});
    const auto chunks = console::pngChunks(png);
    ASSERT_EQ(chunks[0].type, "IHDR");
    // IHDR starts with eight bytes of width and height, so the bit depth is byte 8. Four bits are
    // enough to index sixteen colours.
    EXPECT_EQ(chunks[0].data[8], 4) << "bit depth";
    EXPECT_EQ(chunks[0].data[9], 3) << "colour type: palette";
    std::vector<std::uint8_t> palette;
    for (const auto& chunk : chunks) {
        if (chunk.type == "PLTE") {
            palette = chunk.data;
        }
    }
    ASSERT_EQ(palette.size(), 16u * 3u);
    // Spelled out rather than built with paletteRgb, so the file is held against fixed numbers. An
    // entry's place is its colour number: entry 6 starts at byte 18 and is AA 55 00.
    const std::vector<std::uint8_t> pcColours = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA,
        0xAA, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0xAA, 0x55, 0x00, 0xAA, 0xAA, 0xAA,
        0x55, 0x55, 0x55, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0x55, 0xFF, 0xFF,
        0xFF, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(palette, pcColours);
}

// A blinking white full block on red at (3, 5) among steady cells.
PageBytes blinkingPage() {
    PageBytes page = everyCodeAndColour();
    // Row and column count from 1 here: this cell's pixels start at x = 4 * 9 = 36 and y = 2 * 16
    // = 32.
    putCell(page, 3, 5, 0xDB, kBlink | 0x4F);
    return page;
}

TEST(PngPictureTest, BlinkingCellsMakeAnAnimationOfTheirTwoPhases) {
    const PageBytes page = blinkingPage();
    const auto png = pngBytes(page, {});
    const auto animation = console::decodeAnimatedPng(png);
    EXPECT_EQ(animation.plays, 0u) << "for ever";
    ASSERT_EQ(animation.frames.size(), 2u);
    for (const auto& frame : animation.frames) {
        EXPECT_EQ(frame.delayNumerator, 16);
        EXPECT_EQ(frame.delayDenominator, 60);
    }
    for (int phase = 0; phase < 2; ++phase) {
        const auto& picture = animation.frames[static_cast<std::size_t>(phase)].picture;
        ASSERT_EQ(picture.width, 720);
        ASSERT_EQ(picture.height, 400);
        // The last argument says whether blinking glyphs are shown: they are in frame 0, while in
        // frame 1 the blinking cell must be background alone.
        EXPECT_EQ(firstWrongPixel(picture, page, 9, 1, phase == 0), std::nullopt)
            << "phase " << phase;
    }
    // The block's pixels: white, then the red background.
    EXPECT_EQ(animation.frames[0].picture.at(4 * 9 + 3, 2 * 16 + 3), paletteRgb(15));
    EXPECT_EQ(animation.frames[1].picture.at(4 * 9 + 3, 2 * 16 + 3), paletteRgb(4));
    // A viewer without animation shows the glyphs.
    const auto still = console::decodePng(png);
    EXPECT_EQ(still.pixels, animation.frames[0].picture.pixels);
}

// A cell stays still for one of four reasons: no blink bit, a glyph without lit dots, a glyph in
// its background's colour (0x44 is 4 on 4), or a caller who wants no animation.
struct StillCase {
    std::string name;
    std::uint8_t code;
    Attribute attribute;
    bool animateBlink;
};

class PngStillTest : public ::testing::TestWithParam<StillCase> {};

TEST_P(PngStillTest, IsOnePictureOfTheGlyphsShown) {
    const StillCase& test = GetParam();
    PageBytes page = everyCodeAndColour();
    putCell(page, 3, 5, test.code, test.attribute);
    const auto png = pngBytes(page, {{}, test.animateBlink});
    EXPECT_FALSE(hasChunk(png, "acTL"));
    EXPECT_FALSE(hasChunk(png, "fcTL"));
    const auto picture = console::decodePng(png);
    // Looks at the replaced cell alone, x 36 to 44 and y 32 to 47. Its glyph must be shown: a
    // still taken from the dark phase would lose the block.
    for (int y = 2 * 16; y < 3 * 16; ++y) {
        for (int x = 4 * 9; x < 5 * 9; ++x) {
            ASSERT_EQ(picture.at(x, y), expectedPixel(page, x, y, 9, true)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PngStillTest,
    ::testing::Values(StillCase{"NoBlinkBit", 0xDB, 0x4F, true},
                      StillCase{"BlinkingSpace", ' ', kBlink | 0x4F, true},
                      StillCase{"BlinkingCodeZero", 0, kBlink | 0x4F, true},
                      StillCase{"BlinkingCode255", 255, kBlink | 0x4F, true},
                      StillCase{"BlinkingInItsBackgroundColour", 0xDB, kBlink | 0x44, true},
                      StillCase{"BlinkingButStillAskedFor", 0xDB, kBlink | 0x4F, false}),
    console::caseName);

}  // namespace
}  // namespace morrowg1::picture
