/*
 * Checks the built-in VGA fonts against known ROM rows and against the console fonts installed on
 * the machine, and checks the merge that fills code page 437 from several fonts. Installed fonts
 * come in through consoleFont, which unzips and parses them; the merge tests hand them over as an
 * ordered list, where an earlier font goes before a later one. Glyphs are compared as rows of
 * bytes, one byte for eight pixels with the leftmost in the highest bit. A further group checks
 * that line-drawing glyphs join at their edges in each built-in font.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/page/Cp437.h"
#include "raster/Cp437FontMerge.h"
#include "raster/GzipFile.h"
#include "raster/TextFont.h"
#include "raster/VgaFont.h"
#include "tests/support/CaseName.h"

namespace morrowg1::raster {
namespace {

// A font that cannot be read or parsed is reported as a failure and comes back empty, but the
// calling test runs on. The name kept is the bare file name, which the merge puts at the front of
// its error messages.
NamedFont consoleFont(const std::string& name) {
    const std::string path = std::string(MORROWG1_CONSOLE_FONT_DIR) + "/" + name;
    const auto bytes = readGzipFile(path);
    if (const auto* error = std::get_if<std::string>(&bytes)) {
        ADD_FAILURE() << *error;
        return {};
    }
    auto font = parsePsfFont(std::get<std::vector<std::uint8_t>>(bytes));
    if (const auto* error = std::get_if<std::string>(&font)) {
        ADD_FAILURE() << path << ": " << *error;
        return {};
    }
    return {name, std::get<PsfFont>(font)};
}

// Finds the glyph through the font's Unicode table, not by its code. The font must be 8 pixels
// wide and at least kGlyphHeight rows high, since that many bytes are copied from the glyph.
GlyphRows glyphOfFont(const NamedFont& named, char32_t character) {
    const auto glyph = named.font.glyphFor(character);
    if (!glyph) {
        ADD_FAILURE() << named.name << " has no glyph for U+" << std::hex
                      << static_cast<unsigned>(character);
        // A blank glyph lets the comparison go on; the failure already recorded tells the real
        // cause.
        return {};
    }
    GlyphRows rows{};
    std::copy_n(named.font.glyphs[*glyph].begin(), kGlyphHeight, rows.begin());
    return rows;
}

// One glyph's rows out of a merged table of glyphs of this height.
std::vector<std::uint8_t> glyphInTable(const std::vector<std::uint8_t>& table, int code,
                                       int height) {
    // Glyphs lie one after another in code order without gaps: code 0xF0 at height 14 starts at
    // byte 240 * 14 = 3360.
    const auto first = table.begin() + code * height;
    return {first, first + height};
}

bool isBlank(const GlyphRows& glyph) {
    return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

TEST(VgaFontTest, EveryCodeHasAGlyphAndOnlyTheBlanksAreEmpty) {
    for (int code = 0; code < kCodeCount; ++code) {
        // NUL, the space and code 255, the no-break space, are the blanks. The comparison works
        // both ways: a blank glyph anywhere else fails, and so does a pixel in one of these three.
        const bool blankCode = code == 0 || code == 32 || code == 255;
        EXPECT_EQ(isBlank(vgaGlyph(static_cast<std::uint8_t>(code))), blankCode) << "code " << code;
    }
}

// Rows of the IBM VGA's 8 x 16 ROM font, as the PC draws them: the half
// blocks meet between rows 6 and 7, the single lines run on row 7 and the
// double lines on rows 5 and 7.
struct RomGlyph {
    std::string name;
    std::uint8_t code;
    GlyphRows rows;
};

class VgaRomGlyphTest : public ::testing::TestWithParam<RomGlyph> {};

TEST_P(VgaRomGlyphTest, IsTheRomsGlyph) {
    EXPECT_EQ(vgaGlyph(GetParam().code), GetParam().rows);
}

// In these rows 0x18 is the single vertical line, on columns 3 and 4 counted from the left, and
// 0x36 the double one, on columns 2, 3 and 5, 6. A corner shows where they turn: 0x1F runs from
// column 3 to the right edge.
INSTANTIATE_TEST_SUITE_P(
    Rom, VgaRomGlyphTest,
    ::testing::Values(
        RomGlyph{"UpperHalf",
                 0xDF,
                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        RomGlyph{"LowerHalf",
                 0xDC,
                 {0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        RomGlyph{"DoubleHorizontal", 0xCD, {0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
        RomGlyph{"DoubleDownRight",
                 0xC9,
                 {0, 0, 0, 0, 0, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
        RomGlyph{"DoubleCross",
                 0xCE,
                 {0x36, 0x36, 0x36, 0x36, 0x36, 0xF7, 0, 0xF7, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36,
                  0x36, 0x36}},
        RomGlyph{"DoubleDownHorizontal",
                 0xCB,
                 {0, 0, 0, 0, 0, 0xFF, 0, 0xF7, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
        RomGlyph{"SingleHorizontal", 0xC4, {0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
        RomGlyph{"SingleUpRight",
                 0xC0,
                 {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x1F, 0, 0, 0, 0, 0, 0, 0, 0}},
        RomGlyph{"SingleVerticalDoubleLeft",
                 0xB5,
                 {0x18, 0x18, 0x18, 0x18, 0x18, 0xF8, 0x18, 0xF8, 0x18, 0x18, 0x18, 0x18, 0x18,
                  0x18, 0x18, 0x18}},
        RomGlyph{"LightShade",
                 0xB0,
                 {0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11,
                  0x44, 0x11, 0x44}},
        RomGlyph{"LetterM",
                 'M',
                 {0, 0, 0xC3, 0xE7, 0xFF, 0xFF, 0xDB, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0, 0, 0, 0}}),
    console::caseName);

// Compares by place, glyph n with code n, without the font's Unicode table. This holds only for a
// font already in code page 437's order, so the count of 256 is checked before any glyph is
// indexed.
TEST(VgaFontTest, IsConsoleDatasDefaultFontInItsOwnOrder) {
    const NamedFont font = consoleFont("default8x16.psf.gz");
    ASSERT_EQ(font.font.glyphs.size(), 256u);
    for (int code = 0; code < kCodeCount; ++code) {
        GlyphRows rows{};
        std::copy_n(font.font.glyphs[static_cast<std::size_t>(code)].begin(), kGlyphHeight,
                    rows.begin());
        EXPECT_EQ(vgaGlyph(static_cast<std::uint8_t>(code)), rows) << "code " << code;
    }
}

// The VGA's BIOS loads wider forms of these glyphs for its 9-dot mode only.
constexpr std::array<std::uint8_t, 18> kNineDotForms = {0x1D, 0x4D, 0x54, 0x56, 0x57, 0x58,
                                                        0x59, 0x5A, 0x6D, 0x76, 0x77, 0x78,
                                                        0x91, 0x9B, 0x9D, 0x9E, 0xAB, 0xAC};

TEST(VgaFontTest, TheEightDotModeShowsTheGlyphsWithoutTheNineDotForms) {
    const NamedFont eightDot = consoleFont("def2_8x16.psf.gz");
    // The second argument is the letter spacing in dots: 8 must give the narrow forms, 9 the
    // glyphs that vgaGlyph returns.
    const auto font = builtInFont(16, 8);
    ASSERT_TRUE(font.has_value());
    for (int code = 0; code < kCodeCount; ++code) {
        for (int line = 0; line < kGlyphHeight; ++line) {
            ASSERT_EQ(font->row(code, line), eightDot.font.glyphs[static_cast<std::size_t>(code)]
                                                                 [static_cast<std::size_t>(line)])
                << "code " << code << " row " << line;
        }
        // The list must be exact in both directions: a listed code has to differ from vgaGlyph,
        // and a code not listed has to be the same in both modes.
        const bool nineDotForm =
            std::find(kNineDotForms.begin(), kNineDotForms.end(), code) != kNineDotForms.end();
        GlyphRows rows{};
        for (int line = 0; line < kGlyphHeight; ++line) {
            rows[static_cast<std::size_t>(line)] = font->row(code, line);
        }
        EXPECT_EQ(rows != vgaGlyph(static_cast<std::uint8_t>(code)), nineDotForm)
            << "code " << code;
    }
    // M as the 8-dot mode draws it, seven pixels wide.
    const GlyphRows narrowM = {0,    0,    0xC6, 0xEE, 0xFE, 0xFE, 0xD6, 0xC6,
                               0xC6, 0xC6, 0xC6, 0xC6, 0,    0,    0,    0};
    for (int line = 0; line < kGlyphHeight; ++line) {
        EXPECT_EQ(font->row('M', line), narrowM[static_cast<std::size_t>(line)]) << line;
    }
    // With 9 dots the same call gives the wide M again, so the spacing really chooses between the
    // two forms.
    for (int line = 0; line < kGlyphHeight; ++line) {
        EXPECT_EQ(builtInFont(16, 9)->row('M', line),
                  vgaGlyph('M')[static_cast<std::size_t>(line)]);
    }
}

// The order of the list decides: FullGreek comes first and wins wherever it has the character, and
// Uni2 only fills the gaps.
TEST(VgaFontTest, MergeTakesTheFirstFontsGlyphThenTheNext) {
    const std::vector<NamedFont> fonts = {consoleFont("FullGreek-VGA16.psf.gz"),
                                          consoleFont("Uni2-VGA16.psf.gz")};
    const auto merged = mergeCp437Glyphs(fonts);
    ASSERT_TRUE(std::holds_alternative<Cp437Glyphs>(merged)) << std::get<std::string>(merged);
    const auto& glyphs = std::get<Cp437Glyphs>(merged);
    // FullGreek draws the double lines and the VGA's solid triangles, where
    // Uni2 has single lines and arrows in their place.
    EXPECT_EQ(glyphs[0xC9], glyphOfFont(fonts[0], U'╔'));
    // Without this the check above would prove nothing, as it would also pass if both fonts drew
    // the corner alike.
    EXPECT_NE(glyphs[0xC9], glyphOfFont(fonts[1], U'╔'));
    // Letters FullGreek lacks come from Uni2.
    EXPECT_EQ(fonts[0].font.glyphFor(U'å'), std::nullopt);
    // The check before this one makes sure that the gap exists, so the glyph can only have come
    // from the second font.
    EXPECT_EQ(glyphs[0x86], glyphOfFont(fonts[1], U'å'));
    // No font has ► or ◄: the solid triangles stand in.
    EXPECT_EQ(glyphs[0x10], glyphOfFont(fonts[0], U'▶'));
    // Codes 0x10 and 0x11 are ► and ◄ in code page 437, but the glyphs are found under the
    // characters ▶ and ◀.
    EXPECT_EQ(glyphs[0x11], glyphOfFont(fonts[0], U'◀'));
}

// The second font has no table to look characters up in, so its glyph n stands for code n. That is
// right only where code pages 865 and 437 agree, which is why a font with a table has to come
// before it.
TEST(VgaFontTest, AFontWithoutUnicodeTableFillsInByPlace) {
    const std::vector<NamedFont> fonts = {consoleFont("Uni2-VGA14.psf.gz"),
                                          consoleFont("cp865-8x14.psf.gz")};
    const auto merged = mergeCp437Font(fonts);
    ASSERT_TRUE(std::holds_alternative<MergedFont>(merged)) << std::get<std::string>(merged);
    const auto& rows = std::get<MergedFont>(merged).rows;
    const auto glyphAt = [&](const std::vector<std::uint8_t>& font, int code) {
        return glyphInTable(font, code, 14);
    };
    // ≡ only in the code page font, Ø (where 865 has it instead of ¥) from Uni2.
    EXPECT_EQ(glyphAt(rows, 0xF0), fonts[1].font.glyphs[0xF0]);
    // Code 0x9D is ¥ in code page 437 and Ø in 865. Uni2 knows ¥ by its character, so the code
    // page font's glyph at that place must not be used.
    EXPECT_EQ(glyphAt(rows, 0x9D), fonts[0].font.glyphs[*fonts[0].font.glyphFor(U'¥')]);
    EXPECT_NE(glyphAt(rows, 0x9D), fonts[1].font.glyphs[0x9D]);
}

// Heights 8, 14 and 16 are built in, each with 256 glyphs in one run of rows, so the size is 256 *
// height: 3584 bytes for height 14.
TEST(VgaFontTest, BuiltInFontsOfTheHeightsSauceNames) {
    for (const int height : {8, 14, 16}) {
        const auto font = builtInFont(height);
        ASSERT_TRUE(font.has_value()) << height;
        EXPECT_EQ(font->height, height);
        EXPECT_EQ(font->rows.size(), static_cast<std::size_t>(256 * height));
        // The full block lights every row, the space none.
        for (int line = 0; line < height; ++line) {
            EXPECT_EQ(font->row(0xDB, line), 0xFF) << height << " row " << line;
            EXPECT_EQ(font->row(' ', line), 0) << height << " row " << line;
        }
    }
    // Row 7 is the first lit row of the lower half block, so an offset wrong by one row would read
    // 0 here instead of 0xFF.
    EXPECT_EQ(builtInFont(16)->rows[0xDC * 16 + 7], vgaGlyph(0xDC)[7]);
    // A height that is not built in gives no font rather than the nearest one.
    EXPECT_FALSE(builtInFont(12).has_value());
}

// Which strokes a line glyph sends to each edge: 0 none, 1 single, 2 double.
struct LineGlyph {
    int code;
    // The index is the edge number that edgeOf takes: 0 up, 1 down, 2 left, 3 right.
    std::array<int, 4> upDownLeftRight;
};

// Codes 0xB3 to 0xDA without a gap, which makes 40. The entry for 0xB5 reads: single up, single
// down, double left, nothing to the right.
constexpr std::array<LineGlyph, 40> kLineGlyphs = {{
    {0xB3, {1, 1, 0, 0}}, {0xB4, {1, 1, 1, 0}}, {0xB5, {1, 1, 2, 0}}, {0xB6, {2, 2, 1, 0}},
    {0xB7, {0, 2, 1, 0}}, {0xB8, {0, 1, 2, 0}}, {0xB9, {2, 2, 2, 0}}, {0xBA, {2, 2, 0, 0}},
    {0xBB, {0, 2, 2, 0}}, {0xBC, {2, 0, 2, 0}}, {0xBD, {2, 0, 1, 0}}, {0xBE, {1, 0, 2, 0}},
    {0xBF, {0, 1, 1, 0}}, {0xC0, {1, 0, 0, 1}}, {0xC1, {1, 0, 1, 1}}, {0xC2, {0, 1, 1, 1}},
    {0xC3, {1, 1, 0, 1}}, {0xC4, {0, 0, 1, 1}}, {0xC5, {1, 1, 1, 1}}, {0xC6, {1, 1, 0, 2}},
    {0xC7, {2, 2, 0, 1}}, {0xC8, {2, 0, 0, 2}}, {0xC9, {0, 2, 0, 2}}, {0xCA, {2, 0, 2, 2}},
    {0xCB, {0, 2, 2, 2}}, {0xCC, {2, 2, 0, 2}}, {0xCD, {0, 0, 2, 2}}, {0xCE, {2, 2, 2, 2}},
    {0xCF, {1, 0, 2, 2}}, {0xD0, {2, 0, 1, 1}}, {0xD1, {0, 1, 2, 2}}, {0xD2, {0, 2, 1, 1}},
    {0xD3, {2, 0, 0, 1}}, {0xD4, {1, 0, 0, 2}}, {0xD5, {0, 1, 0, 2}}, {0xD6, {0, 2, 0, 1}},
    {0xD7, {2, 2, 1, 1}}, {0xD8, {1, 1, 2, 2}}, {0xD9, {1, 0, 1, 0}}, {0xDA, {0, 1, 0, 1}},
}};

// A glyph's pixels along one edge: a row for up and down, a column's bits
// (top row first) for left and right.
std::vector<int> edgeOf(const TextFont& font, int code, int edge) {
    std::vector<int> pixels;
    if (edge < 2) {
        // The whole row is one value, so the strokes must match in position and width: a line
        // moved by one pixel compares unequal.
        pixels.push_back(
            font.row(static_cast<std::uint16_t>(code), edge == 0 ? 0 : font.height - 1));
        return pixels;
    }
    // The leftmost pixel is the highest bit of a row and the rightmost of the eight is the lowest.
    const unsigned bit = edge == 2 ? 0x80U : 0x01U;
    for (int line = 0; line < font.height; ++line) {
        pixels.push_back((font.row(static_cast<std::uint16_t>(code), line) & bit) != 0 ? 1 : 0);
    }
    return pixels;
}

struct FontOfMode {
    std::string name;
    int height;
    int letterSpacing;
};

class LineGlyphTest : public ::testing::TestWithParam<FontOfMode> {};

// Box art is drawn with these glyphs side by side: each stroke must meet
// the same stroke of │ ║ ─ ═ at the edge, or the lines break.
TEST_P(LineGlyphTest, StrokesMeetTheirNeighboursAtEveryEdge) {
    const auto font = builtInFont(GetParam().height, GetParam().letterSpacing);
    ASSERT_TRUE(font.has_value());
    // The plain lines: │ and ║ for up and down, ─ and ═ for left and right.
    const std::array<std::array<int, 2>, 4> plainLine = {
        {{0xB3, 0xBA}, {0xB3, 0xBA}, {0xC4, 0xCD}, {0xC4, 0xCD}}};
    for (const auto& glyph : kLineGlyphs) {
        for (int edge = 0; edge < 4; ++edge) {
            const int stroke = glyph.upDownLeftRight[static_cast<std::size_t>(edge)];
            if (stroke == 0) {
                // An edge without a stroke has no line to meet, and nothing is checked there.
                continue;
            }
            const int plain =
                plainLine[static_cast<std::size_t>(edge)][static_cast<std::size_t>(stroke - 1)];
            EXPECT_EQ(edgeOf(*font, glyph.code, edge), edgeOf(*font, plain, edge))
                << std::hex << "0x" << glyph.code << " edge "
                << "UDLR"[edge];
        }
    }
}

// The two 16-row fonts are both needed because the letter spacing selects different glyphs.
INSTANTIATE_TEST_SUITE_P(Fonts, LineGlyphTest,
                         ::testing::Values(FontOfMode{"Vga9Dots", 16, 9},
                                           FontOfMode{"Vga8Dots", 16, 8}, FontOfMode{"Ega", 14, 9},
                                           FontOfMode{"Vga50", 8, 9}),
                         console::caseName);

// Here the 865 font comes first and is given a table of its characters. The merge can then pass
// over the glyphs that code page 437 lacks, instead of taking them by place.
TEST(VgaFontTest, ACodePage865FontGivesOnlyCodePage437sCharacters) {
    const std::vector<NamedFont> fonts = {
        {"cp865-8x8.psf.gz", withCodePage865Table(consoleFont("cp865-8x8.psf.gz").font)},
        consoleFont("Uni2-VGA8.psf.gz")};
    const auto merged = mergeCp437Font(fonts);
    ASSERT_TRUE(std::holds_alternative<MergedFont>(merged)) << std::get<std::string>(merged);
    const auto& rows = std::get<MergedFont>(merged).rows;
    const auto glyphAt = [&](const std::vector<std::uint8_t>& font, int code) {
        return glyphInTable(font, code, 8);
    };
    // ╡ from the code page font, ¢ (where 865 has ø) from Uni2.
    EXPECT_EQ(glyphAt(rows, 0xB5), fonts[0].font.glyphs[0xB5]);
    EXPECT_EQ(glyphAt(rows, 0x9B), fonts[1].font.glyphs[*fonts[1].font.glyphFor(U'¢')]);
    // The first font does have a glyph at 0x9B, but it is ø; taking it would put a wrong letter
    // into a font that otherwise looks right.
    EXPECT_NE(glyphAt(rows, 0x9B), fonts[0].font.glyphs[0x9B]);
    // Shows that the added table names ø at its 865 place, which is what keeps it from being taken
    // for ¢.
    EXPECT_EQ(fonts[0].font.glyphFor(U'ø'), std::optional<std::size_t>(0x9B));
}

// Unlike the merged fonts, this one must match a single installed font row by row, at each height
// that has one.
TEST(VgaFontTest, AnotherCodePagesFontIsConsoleDatasWhole) {
    for (const int height : {16, 14, 8}) {
        const auto font = codePageFont(850, height);
        ASSERT_TRUE(font.has_value()) << height;
        const NamedFont named = consoleFont("cp850-8x" + std::to_string(height) + ".psf.gz");
        for (int code = 0; code < kCodeCount; ++code) {
            for (int line = 0; line < height; ++line) {
                ASSERT_EQ(font->row(code, line), named.font.glyphs[static_cast<std::size_t>(code)]
                                                                  [static_cast<std::size_t>(line)])
                    << height << " code " << code << " line " << line;
            }
        }
        // ø where code page 437 has ¢.
        EXPECT_NE(
            font->rows.subspan(0x9B * static_cast<std::size_t>(height), height)[4],
            builtInFont(height)->rows.subspan(0x9B * static_cast<std::size_t>(height), height)[4]);
    }
    // No font comes back for 437, whose glyphs builtInFont supplies, nor for 866. A caller has to
    // test the result before using it.
    EXPECT_FALSE(codePageFont(437, 16).has_value());
    EXPECT_FALSE(codePageFont(866, 14).has_value());
}

// Uni2 alone cannot fill the code page, so the merge returns a message instead of glyphs. It has
// to list missing codes from both ends of the range and leave out those that were found.
TEST(VgaFontTest, MergeNamesTheCodesNoFontHas) {
    const std::vector<NamedFont> fonts = {consoleFont("Uni2-VGA16.psf.gz")};
    const auto merged = mergeCp437Glyphs(fonts);
    ASSERT_TRUE(std::holds_alternative<std::string>(merged));
    const std::string& error = std::get<std::string>(merged);
    EXPECT_NE(error.find("0x01"), std::string::npos) << error;  // ☺
    EXPECT_NE(error.find("0xDF"), std::string::npos) << error;  // ▀
    EXPECT_EQ(error.find("0x41"), std::string::npos) << error;  // A
}

// The two merges have different rules: mergeCp437Glyphs takes only 8 x 16 fonts, while
// mergeCp437Font takes other heights as long as all fonts in the list agree.
TEST(VgaFontTest, MergeRefusesFontsOfAnotherSize) {
    const std::vector<NamedFont> fonts = {consoleFont("FullGreek-VGA8.psf.gz")};
    const auto merged = mergeCp437Glyphs(fonts);
    ASSERT_TRUE(std::holds_alternative<std::string>(merged));
    EXPECT_NE(std::get<std::string>(merged).find("8 x 8; the PC's are 8 x 16"), std::string::npos)
        << std::get<std::string>(merged);
    const std::vector<NamedFont> mixed = {consoleFont("FullGreek-VGA8.psf.gz"),
                                          consoleFont("Uni2-VGA14.psf.gz")};
    const auto mixedMerge = mergeCp437Font(mixed);
    ASSERT_TRUE(std::holds_alternative<std::string>(mixedMerge));
    // The first font sets the size, so the blame falls on the second: 8 x 14 against 8 x 8.
    EXPECT_EQ(std::get<std::string>(mixedMerge),
              "Uni2-VGA14.psf.gz: the glyphs are 8 x 14; the others are 8 x 8");
}

// The message must carry both the path and the system's reason, as the font generator passes the
// same wording on to its user.
TEST(GzipFileTest, MissingFileIsNamed) {
    const auto bytes = readGzipFile("/nonexistent/font.psf.gz");
    ASSERT_TRUE(std::holds_alternative<std::string>(bytes));
    EXPECT_EQ(std::get<std::string>(bytes),
              "/nonexistent/font.psf.gz: cannot read: No such file or directory");
}

}  // namespace
}  // namespace morrowg1::raster
