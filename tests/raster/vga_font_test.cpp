#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/page/Cp437.h"
#include "raster/Cp437FontMerge.h"
#include "raster/GzipFile.h"
#include "raster/VgaFont.h"

namespace morrowg1::raster {
namespace {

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

GlyphRows glyphOfFont(const NamedFont& named, char32_t character) {
    const auto glyph = named.font.glyphFor(character);
    if (!glyph) {
        ADD_FAILURE() << named.name << " has no glyph for U+" << std::hex
                      << static_cast<unsigned>(character);
        return {};
    }
    GlyphRows rows{};
    std::copy_n(named.font.glyphs[*glyph].begin(), kGlyphHeight, rows.begin());
    return rows;
}

bool isBlank(const GlyphRows& glyph) {
    return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

TEST(VgaFontTest, EveryCodeHasAGlyphAndOnlyTheBlanksAreEmpty) {
    for (int code = 0; code < kCodeCount; ++code) {
        const bool blankCode = code == 0 || code == 32 || code == 255;
        EXPECT_EQ(isBlank(vgaGlyph(static_cast<std::uint8_t>(code))), blankCode) << "code " << code;
    }
}

TEST(VgaFontTest, GlyphsComeFromTheFontsInTheirOrder) {
    const NamedFont greek = consoleFont("FullGreek-VGA16.psf.gz");
    const NamedFont uni2 = consoleFont("Uni2-VGA16.psf.gz");
    // FullGreek draws the double lines and the VGA's solid triangles, where
    // Uni2 has single lines and arrows in their place.
    EXPECT_EQ(vgaGlyph(0xC9), glyphOfFont(greek, U'╔'));
    EXPECT_NE(vgaGlyph(0xC9), glyphOfFont(uni2, U'╔'));
    EXPECT_EQ(vgaGlyph(0x1E), glyphOfFont(greek, U'▲'));
    EXPECT_EQ(vgaGlyph('A'), glyphOfFont(greek, U'A'));
    // Letters FullGreek lacks come from Uni2.
    EXPECT_EQ(greek.font.glyphFor(U'å'), std::nullopt);
    EXPECT_EQ(vgaGlyph(0x86), glyphOfFont(uni2, U'å'));
    // No font has ► or ◄: the solid triangles stand in.
    EXPECT_EQ(vgaGlyph(0x10), glyphOfFont(greek, U'▶'));
    EXPECT_EQ(vgaGlyph(0x11), glyphOfFont(greek, U'◀'));
}

TEST(VgaFontTest, MergeOfTheBuildsFontsGivesTheBuiltInTable) {
    const std::vector<NamedFont> fonts = {consoleFont("FullGreek-VGA16.psf.gz"),
                                          consoleFont("Uni2-VGA16.psf.gz")};
    const auto merged = mergeCp437Glyphs(fonts);
    ASSERT_TRUE(std::holds_alternative<Cp437Glyphs>(merged)) << std::get<std::string>(merged);
    for (int code = 0; code < kCodeCount; ++code) {
        EXPECT_EQ(std::get<Cp437Glyphs>(merged)[static_cast<std::size_t>(code)],
                  vgaGlyph(static_cast<std::uint8_t>(code)))
            << "code " << code;
    }
}

TEST(VgaFontTest, MergeNamesTheCodesNoFontHas) {
    const std::vector<NamedFont> fonts = {consoleFont("Uni2-VGA16.psf.gz")};
    const auto merged = mergeCp437Glyphs(fonts);
    ASSERT_TRUE(std::holds_alternative<std::string>(merged));
    const std::string& error = std::get<std::string>(merged);
    EXPECT_NE(error.find("0x01"), std::string::npos) << error;  // ☺
    EXPECT_NE(error.find("0xDF"), std::string::npos) << error;  // ▀
    EXPECT_EQ(error.find("0x41"), std::string::npos) << error;  // A
}

TEST(VgaFontTest, MergeRefusesFontsOfAnotherSize) {
    const std::vector<NamedFont> fonts = {consoleFont("FullGreek-VGA8.psf.gz")};
    const auto merged = mergeCp437Glyphs(fonts);
    ASSERT_TRUE(std::holds_alternative<std::string>(merged));
    EXPECT_NE(std::get<std::string>(merged).find("8 x 8; the PC's are 8 x 16"), std::string::npos)
        << std::get<std::string>(merged);
}

TEST(GzipFileTest, MissingFileIsNamed) {
    const auto bytes = readGzipFile("/nonexistent/font.psf.gz");
    ASSERT_TRUE(std::holds_alternative<std::string>(bytes));
    EXPECT_EQ(std::get<std::string>(bytes),
              "/nonexistent/font.psf.gz: cannot read: No such file or directory");
}

}  // namespace
}  // namespace morrowg1::raster
