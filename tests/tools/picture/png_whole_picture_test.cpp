// Whole pictures of any size drawn into PNG files, read back through libpng:
// every row and column, the font a picture carries or its SAUCE record
// names, its own palette, iCE backgrounds and exact colours.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/page/Palette.h"
#include "raster/TextFont.h"
#include "tests/support/CaseName.h"
#include "tests/support/PngReading.h"
#include "tools/picture/png/PngPicture.h"

namespace morrowg1::picture {
namespace {

using console::paletteRgb;
using console::Rgb;

// Every code in changing colours, so that each row and column differs.
Picture patterned(int width, int height) {
    Picture picture = blankPicture(width, height);
    for (std::size_t cell = 0; cell < picture.cells.size(); ++cell) {
        // 7 is odd, so 256 cells in a row hold 256 different codes. Cell 1 is code 7 with
        // attribute 37, and since attributes stay below 128, nothing here blinks.
        picture.cells[cell] = {static_cast<std::uint8_t>((cell * 7) % 256),
                               static_cast<Attribute>((cell * 37) % 128)};
    }
    return picture;
}

// What the VGA shows at a pixel (scale 1): the glyph's bit, the ninth column
// a copy of the eighth for 0xC0-0xDF only, bit 7 a bright background with
// iCE colours, with 512 glyphs bit 3 the second 256.
struct Expectation {
    Expectation(const Picture& shown, raster::TextFont glyphs, int letterSpacing = 9,
                std::vector<Rgb> colours = {})
        : picture(shown), font(glyphs), spacing(letterSpacing), palette(std::move(colours)) {}

    // A reference, not a copy, so the picture must outlive the expectation. The tests pass a local
    // picture and use the expectation within one call.
    const Picture& picture;
    raster::TextFont font;
    int spacing;
    std::vector<Rgb> palette;

    Rgb at(int x, int y) const {
        // Division finds the cell and the remainder the dot inside it. At spacing 9 with 16 rows
        // to a glyph, pixel (40, 35) lies in column 4, row 2, at dot 4 of glyph row 3.
        const int row = y / font.height;
        const int column = x / spacing;
        const auto index = static_cast<std::size_t>(row) * picture.width + column;
        const ScreenCell cell = picture.cells[index];
        int glyph = cell.character;
        int foreground = cell.attribute & 0x0F;
        // With 512 glyphs bit 3 selects the glyph and must then leave the colour: character 0x41
        // with attribute 0x1E becomes glyph 65 + 256 = 321 in colour 14 & 7 = 6.
        if (font.glyphCount == 512) {
            glyph += (foreground & 8) != 0 ? 256 : 0;
            foreground &= 7;
        }
        // Without iCE colours bit 7 means blinking and must not reach the background: 0xCF gives
        // 12 & 7 = 4. With them 0xE0 gives 14.
        const int background = (cell.attribute >> 4) & (picture.iceColours ? 0x0F : 0x07);
        int bit = x % spacing;
        if (bit == 8) {
            // The range is tested on the character, not on the glyph number, so glyphs from the
            // second 256 follow the same rule.
            if (cell.character < 0xC0 || cell.character > 0xDF) {
                return colour(index, false, background);
            }
            bit = 7;
        }
        // Bit 7 of a font row is its leftmost dot, hence 7 - bit.
        const bool lit = ((font.row(glyph, y % font.height) >> (7 - bit)) & 1) != 0;
        return lit ? colour(index, true, foreground) : colour(index, false, background);
    }

    Rgb colour(std::size_t index, bool foreground, int paletteColour) const {
        // Exact colours win over the palette, separately for a cell's foreground and background.
        // kPaletteColour marks a side that has none and falls through to the palette.
        if (!picture.exactColours.empty()) {
            const ExactColour exact = foreground ? picture.exactColours[index].foreground
                                                 : picture.exactColours[index].background;
            if (exact != kPaletteColour) {
                return rgbOf(exact);
            }
        }
        return palette.empty() ? paletteRgb(static_cast<console::ColourIndex>(paletteColour))
                               : palette[static_cast<std::size_t>(paletteColour)];
    }
};

std::optional<std::string> firstWrongPixel(const console::RgbPicture& drawn,
                                           const Expectation& expected) {
    // The loops run over what was drawn, so an empty picture would give nullopt. The size needs a
    // check of its own.
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (drawn.at(x, y) != expected.at(x, y)) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return std::nullopt;
}

// A refusal is recorded as a failure and the drawing is returned all the same; decoded then throws
// on it, because std::get does not find PNG bytes there.
PictureDrawing drawn(const Picture& picture, raster::RasterOptions options = {}) {
    PictureDrawing drawing = pngOfPicture(picture, {options, true});
    if (const auto* error = std::get_if<std::string>(&drawing.png)) {
        ADD_FAILURE() << *error;
    }
    return drawing;
}

console::RgbPicture decoded(const PictureDrawing& drawing) {
    return console::decodePng(std::get<raster::PngBytes>(drawing.png));
}

// IHDR is a PNG's first chunk. After four bytes each of width and height come the bit depth, at 8,
// and the colour type, at 9.
std::uint8_t bitDepthOf(const PictureDrawing& drawing) {
    return console::pngChunks(std::get<raster::PngBytes>(drawing.png))[0].data[8];
}

std::uint8_t colourTypeOf(const PictureDrawing& drawing) {
    return console::pngChunks(std::get<raster::PngBytes>(drawing.png))[0].data[9];
}

struct SizeCase {
    std::string name;
    int columns;
    int rows;
};

class WholePictureTest : public testing::TestWithParam<SizeCase> {};

TEST_P(WholePictureTest, EveryRowAndColumnIsDrawn) {
    const Picture picture = patterned(GetParam().columns, GetParam().rows);
    const auto image = decoded(drawn(picture));
    ASSERT_EQ(image.width, GetParam().columns * 9);
    ASSERT_EQ(image.height, GetParam().rows * 16);
    EXPECT_EQ(firstWrongPixel(image, {picture, *raster::builtInFont(16)}), std::nullopt);
}

// The sizes go past 25 rows and past 80 columns, and down to a single cell, which is 9 by 16
// pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, WholePictureTest,
                         testing::Values(SizeCase{"Tall", 80, 130}, SizeCase{"Wide", 202, 3},
                                         SizeCase{"OneCell", 1, 1}, SizeCase{"Narrow", 7, 40}),
                         console::caseName);

TEST(WholePictureTest, ScaleAndAspectHoldForATallPiece) {
    const Picture picture = patterned(80, 100);
    const auto twice = decoded(drawn(picture, {2, 8, false}));
    EXPECT_EQ(twice.width, 1280);
    EXPECT_EQ(twice.height, 3200);
    // Doubling turns a pixel into a block of two by two, so the last one comes from (1279 / 2,
    // 3199 / 2) = (639, 1599).
    EXPECT_EQ(twice.at(1279, 3199), decoded(drawn(picture, {1, 8, false})).at(639, 1599));
    // The pixels keep the shape the PC's monitor gives them: 400 lines as
    // tall as 4:3 of 720 makes 540, so 1600 lines make 2160.
    const auto aspect = decoded(drawn(picture, {1, 9, true}));
    EXPECT_EQ(aspect.width, 720);
    EXPECT_EQ(aspect.height, 2160);
}

TEST(WholePictureTest, ABlinkingTallPieceAnimates) {
    Picture picture = blankPicture(80, 60);
    // cell takes the row first and counts from 0, so this is the picture's last cell. 0xCF is the
    // blink bit with white, 15, on red, 4.
    picture.cell(59, 79) = {0xDB, 0xCF};
    const PictureDrawing drawing = drawn(picture);
    const auto animation = console::decodeAnimatedPng(std::get<raster::PngBytes>(drawing.png));
    ASSERT_EQ(animation.frames.size(), 2u);
    EXPECT_EQ(animation.frames[0].picture.height, 960);
    EXPECT_EQ(animation.frames[0].picture.at(79 * 9 + 3, 59 * 16 + 3), paletteRgb(15));
    EXPECT_EQ(animation.frames[1].picture.at(79 * 9 + 3, 59 * 16 + 3), paletteRgb(4));
}

TEST(WholePictureTest, IceBackgroundsAreBrightAndStill) {
    Picture picture = blankPicture(4, 1);
    // Bit 7 now means a bright background, so 0xE0 is colour 14 rather than a blinking 6. An acTL
    // chunk would make the file an animation, so there must be none.
    picture.iceColours = true;
    picture.cell(0, 1) = {' ', 0xE0};  // yellow
    picture.cell(0, 2) = {' ', 0x80};  // dark grey
    const PictureDrawing drawing = drawn(picture);
    for (const auto& chunk : console::pngChunks(std::get<raster::PngBytes>(drawing.png))) {
        EXPECT_NE(chunk.type, "acTL");
    }
    const auto image = decoded(drawing);
    // x = 13 and x = 22 lie inside cells 1 and 2, whose spaces show nothing but background.
    EXPECT_EQ(image.at(9 + 4, 8), paletteRgb(14));
    EXPECT_EQ(image.at(18 + 4, 8), paletteRgb(8));
}

TEST(WholePictureTest, AnXBinsPaletteIsDrawnExactly) {
    Picture picture = patterned(20, 4);
    VgaPalette palette{};
    for (std::size_t at = 0; at < palette.size(); ++at) {
        palette[at] = static_cast<std::uint8_t>((at * 11) % 64);
    }
    picture.palette = palette;
    std::vector<Rgb> colours;
    for (std::size_t colour = 0; colour < 16; ++colour) {
        const auto eight = [&](std::size_t at) {
            // Widens a six-bit level to eight by repeating its top two bits at the bottom: 63
            // becomes 252 | 3 = 255, and 33 becomes 132 | 2 = 134. A shift alone would stop at
            // 252.
            return static_cast<std::uint8_t>((palette[at] << 2) | (palette[at] >> 4));
        };
        colours.push_back({eight(colour * 3), eight(colour * 3 + 1), eight(colour * 3 + 2)});
    }
    const PictureDrawing drawing = drawn(picture);
    EXPECT_TRUE(drawing.warnings.empty());
    EXPECT_EQ(firstWrongPixel(decoded(drawing), {picture, *raster::builtInFont(16), 9, colours}),
              std::nullopt);
}

// A font of `height` rows whose glyph g lights row g % height only, in
// the pattern g itself.
std::vector<std::uint8_t> stripedFont(int height, int glyphs) {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(height * glyphs));
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        // 0x81 lights the outer dots, so no glyph is blank and the eighth dot is there for the
        // ninth column to copy. With 8 rows, glyph 10 sets byte 10 * 8 + 2 = 82 to 0x0A | 0x81 =
        // 0x8B. The cast keeps the low eight bits of glyph numbers from 256 on.
        rows[static_cast<std::size_t>(glyph * height + glyph % height)] =
            static_cast<std::uint8_t>(glyph | 0x81);
    }
    return rows;
}

struct FontCase {
    std::string name;
    int height;
    int glyphs;
};

class XBinFontTest : public testing::TestWithParam<FontCase> {};

TEST_P(XBinFontTest, IsDrawnAtItsOwnHeight) {
    Picture picture = patterned(16, 20);
    picture.font =
        PictureFont{GetParam().height, stripedFont(GetParam().height, GetParam().glyphs)};
    // The expected font states its glyph count, while PictureFont above is given a height and the
    // rows alone: 512 glyphs of 16 rows are 8192 bytes, 256 are 4096.
    const raster::TextFont font{GetParam().height, GetParam().glyphs, picture.font->glyphs};
    const auto image = decoded(drawn(picture));
    ASSERT_EQ(image.height, 20 * GetParam().height);
    EXPECT_EQ(firstWrongPixel(image, {picture, font}), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Fonts, XBinFontTest,
                         testing::Values(FontCase{"OneRow", 1, 256}, FontCase{"EightRows", 8, 256},
                                         FontCase{"ThirtyTwoRows", 32, 256},
                                         FontCase{"FiveHundredTwelveGlyphs", 16, 512}),
                         console::caseName);

// libpng lets its users write no more than a million rows unless told
// otherwise; PNG itself holds 2^31 - 1.
TEST(WholePictureTest, APieceOfMoreThanAMillionPixelRowsIsDrawn) {
    // 62501 * 16 = 1000016 rows, just past the million. At one column of 8 dots that is 8000128
    // pixels, well under the limit TooLargeTest checks.
    const Picture picture = blankPicture(1, 62501);
    const PictureDrawing drawing = pngOfPicture(picture, {{1, 8, false}, false});
    // The streamed text is evaluated when the assertion fails and not otherwise; with a picture
    // present, this std::get would throw.
    ASSERT_TRUE(std::holds_alternative<raster::PngBytes>(drawing.png))
        << std::get<std::string>(drawing.png);
    const auto& png = std::get<raster::PngBytes>(drawing.png);
    // IHDR's height, big-endian, after the signature, the chunk's length and
    // type and the width.
    ASSERT_GT(png.size(), 24U);
    // The height starts at 8 + 4 + 4 + 4 = 20. Each of the upper bytes is widened before its
    // shift, so that a top byte of 0x80 or more cannot run into an int's sign bit.
    const std::uint32_t height = (std::uint32_t{png[20]} << 24) | (std::uint32_t{png[21]} << 16) |
                                 (std::uint32_t{png[22]} << 8) | png[23];
    EXPECT_EQ(height, 62501U * 16U);
}

struct TooLargeCase {
    std::string name;
    int columns;
    int rows;
    raster::RasterOptions options;
    std::string refusal;
};

class TooLargeTest : public ::testing::TestWithParam<TooLargeCase> {};

// Refused before a pixel is drawn, however few cells describe the picture.
TEST_P(TooLargeTest, IsRefusedInOneLine) {
    const Picture picture = blankPicture(GetParam().columns, GetParam().rows);
    const PictureDrawing drawing = pngOfPicture(picture, {GetParam().options, false});
    ASSERT_TRUE(std::holds_alternative<std::string>(drawing.png));
    EXPECT_EQ(std::get<std::string>(drawing.png), GetParam().refusal);
}

// The limit is 2^27 pixels in all. 11651 rows make 720 * 186416 = 134219520, past it, where 11650
// would make 134208000; at scale 2 the same holds for 2913 rows against 2912. The third height,
// 2^31, is one more than a signed 32-bit number holds, so the sizes need wider arithmetic to be
// printed right.
INSTANTIATE_TEST_SUITE_P(
    Pieces, TooLargeTest,
    ::testing::Values(
        TooLargeCase{"OneRowPastTheLimitAtEightyColumns",
                     80,
                     11651,
                     {1, 9, false},
                     "the picture would be 720 x 186416 pixels; png draws at most 134217728"},
        TooLargeCase{"ScaledPastTheLimit",
                     80,
                     2913,
                     {2, 9, false},
                     "the picture would be 1440 x 93216 pixels; png draws at most 134217728"},
        TooLargeCase{"TallerThanAPngHolds",
                     1,
                     1 << 24,
                     {8, 8, false},
                     "the picture would be 64 x 2147483648 pixels; png draws at most 134217728"},
        TooLargeCase{"AnXBinsLargestCanvas",
                     4096,
                     4096,
                     {1, 8, false},
                     "the picture would be 32768 x 65536 pixels; png draws at most 134217728"}),
    console::caseName);

struct SauceFontCase {
    std::string name;
    std::string fontName;
    int height;
    std::string warning;  // empty: none
    int codePage = 437;   // whose glyphs are drawn
};

class SauceFontTest : public testing::TestWithParam<SauceFontCase> {};

TEST_P(SauceFontTest, TheNamedFontIsDrawn) {
    // Every code once.
    Picture picture = patterned(16, 16);
    // The record has to exist before its font name can be set through the optional.
    picture.sauce = SauceRecord{};
    picture.sauce->fontName = GetParam().fontName;
    const PictureDrawing drawing = drawn(picture);
    const auto image = decoded(drawing);
    ASSERT_EQ(image.height, 16 * GetParam().height);
    // The expected font is looked up by code page and height, not by the name under test.
    const auto font = GetParam().codePage == 437
                          ? raster::builtInFont(GetParam().height)
                          : raster::codePageFont(GetParam().codePage, GetParam().height);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(firstWrongPixel(image, {picture, *font}), std::nullopt);
    // The whole list is compared, so a font that is found must leave no warning and a replaced one
    // exactly one.
    EXPECT_EQ(drawing.warnings, GetParam().warning.empty()
                                    ? std::vector<std::string>{}
                                    : std::vector<std::string>{GetParam().warning});
}

// A name leads to a height and, by a number at its end, to a code page; without the number it is
// 437. Where the page is missing at that height, the height is kept and 437's glyphs are drawn:
// 866 is there at 16 rows but not at the EGA's 14. The unknown name gets 16 rows.
INSTANTIATE_TEST_SUITE_P(
    Names, SauceFontTest,
    testing::Values(SauceFontCase{"Vga", "IBM VGA", 16, ""},
                    SauceFontCase{"Vga437", "IBM VGA 437", 16, ""},
                    SauceFontCase{"Vga50", "IBM VGA50", 8, ""},
                    SauceFontCase{"Ega", "IBM EGA", 14, ""},
                    SauceFontCase{"Ega43", "IBM EGA43 437", 8, ""},
                    SauceFontCase{"EgaOfCodePage850", "IBM EGA 850", 14, "", 850},
                    SauceFontCase{"VgaOfCodePage866", "IBM VGA 866", 16, "", 866},
                    SauceFontCase{"Vga50OfCodePage857", "IBM VGA50 857", 8, "", 857},
                    SauceFontCase{"Ega43OfCodePage865", "IBM EGA43 865", 8, "", 865},
                    SauceFontCase{"EgaOfACodePageNotBuiltIn", "IBM EGA 866", 14,
                                  "the font SAUCE names, \"IBM EGA 866\", is drawn with code page "
                                  "437's glyphs"},
                    SauceFontCase{"VgaOfACodePageNotBuiltIn", "IBM VGA 737", 16,
                                  "the font SAUCE names, \"IBM VGA 737\", is drawn with code page "
                                  "437's glyphs"},
                    SauceFontCase{"Amiga", "Amiga Topaz 1", 16,
                                  "the font SAUCE names, \"Amiga Topaz 1\", is not built in; the "
                                  "IBM VGA's is drawn instead"}),
    console::caseName);

struct ExactCase {
    std::string name;
    int colours;              // distinct exact colours in the picture
    std::uint8_t bitDepth;    // of the file
    std::uint8_t colourType;  // 3 palette, 2 RGB
};

class ExactColourTest : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactColourTest, AreDrawnExactlyInTheFewestBits) {
    Picture picture = patterned(40, 20);
    picture.exactColours.assign(picture.cells.size(), ExactColours{});
    for (int colour = 0; colour < GetParam().colours; ++colour) {
        const auto cell = static_cast<std::size_t>(colour) % picture.cells.size();
        picture.cells[cell] = {0xDD, 0x1E};  // left half foreground, right background
        // The factor is odd, so the products stay distinct when cut to 24 bits. Cell 0 gets
        // 0x010203 on 0x804020, and cell 1 gets 0x020406 on palette colour 1, from attribute 0x1E,
        // so exact and palette colours mix.
        picture.exactColours[cell] = {0x010203u * static_cast<ExactColour>(colour + 1) & 0xFFFFFF,
                                      colour % 2 == 0 ? 0x804020u : kPaletteColour};
    }
    const PictureDrawing drawing = drawn(picture);
    EXPECT_TRUE(drawing.warnings.empty());
    EXPECT_EQ(bitDepthOf(drawing), GetParam().bitDepth);
    EXPECT_EQ(colourTypeOf(drawing), GetParam().colourType);
    EXPECT_EQ(firstWrongPixel(decoded(drawing), {picture, *raster::builtInFont(16)}), std::nullopt);
}

// Sixteen palette colours fit in 4 bits. Three foregrounds and the background 0x804020 bring them
// to 20, which takes an 8-bit palette. 400 are more than the 256 entries a PNG palette can hold,
// so the file turns to RGB.
INSTANTIATE_TEST_SUITE_P(Counts, ExactColourTest,
                         testing::Values(ExactCase{"None", 0, 4, 3}, ExactCase{"AFew", 3, 8, 3},
                                         ExactCase{"ManyMore", 400, 8, 2}),
                         console::caseName);

}  // namespace
}  // namespace morrowg1::picture
