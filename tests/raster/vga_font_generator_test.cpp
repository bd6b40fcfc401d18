/*
 * Runs the font generator as a separate program and judges it by its exit status, its error output
 * and the files it leaves. The first argument is the table to write, the others are the fonts to
 * merge. Each test works in a scratch folder of its own, so that leftovers of a run can be seen
 * there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/CaseName.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::raster {
namespace {

namespace fs = std::filesystem;

const std::string kGenerator = MORROWG1_FONT_GENERATOR;
const std::string kFonts = MORROWG1_CONSOLE_FONT_DIR;

TEST(VgaFontGeneratorTest, WritesTheTableFromTheFonts) {
    const console::TemporaryDirectory scratch;
    const fs::path table = scratch.path() / "table.cpp";
    const auto result =
        console::runProcess({kGenerator, table.string(), kFonts + "/default8x16.psf.gz",
                             kFonts + "/Uni2-VGA8.psf.gz", kFonts + "/cp865-8x8.psf.gz"});
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    const std::string source = console::fileText(table);
    // The fonts given are 16 and 8 rows high, so the table has a case for each of these heights
    // and none for 14.
    EXPECT_NE(source.find("case 16:"), std::string::npos);
    EXPECT_NE(source.find("case 8:"), std::string::npos);
    EXPECT_EQ(source.find("case 14:"), std::string::npos);
    // Only table.cpp may remain, with no half-written file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);
}

struct GeneratorFailure {
    std::string name;
    std::string font;       // {dir}: the scratch folder
    std::string lineStart;  // of the one error line
};

class VgaFontGeneratorFailureTest : public ::testing::TestWithParam<GeneratorFailure> {};

TEST_P(VgaFontGeneratorFailureTest, NamesTheFontAndLeavesNoTable) {
    const console::TemporaryDirectory scratch;
    console::writeFile(scratch.path() / "text.psf", std::string_view("no font here\n"));
    // Puts the scratch folder's path, known only at run time, in place of {dir}. Just the first
    // {dir} is replaced, which is enough as no string below has two.
    auto substitute = [&](std::string text) {
        const auto at = text.find("{dir}");
        return at == std::string::npos ? text : text.replace(at, 5, scratch.path().string());
    };
    const fs::path table = scratch.path() / "table.cpp";
    const auto result =
        console::runProcess({kGenerator, table.string(), substitute(GetParam().font)});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(result.standardError.starts_with(substitute(GetParam().lineStart)))
        << result.standardError;
    // The first line break must also be the last character, so there is exactly one line. Empty
    // output would pass here, npos being equal to 0 - 1, but it fails the check above.
    EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1)
        << result.standardError;
    // A table left by a failed run could be taken for a good one, so neither the final name nor
    // the .part name may exist.
    EXPECT_FALSE(fs::exists(table));
    EXPECT_FALSE(fs::exists(scratch.path() / "table.cpp.part"));
}

// Only the start of the line is compared: FontLackingGlyphs gives the first two missing codes and
// leaves the rest of the list open. NoVgaFont passes a readable 8 x 8 font, which does not replace
// the required 8 x 16 one.
INSTANTIATE_TEST_SUITE_P(
    Cases, VgaFontGeneratorFailureTest,
    ::testing::Values(
        GeneratorFailure{"FontPackageMissing", "{dir}/consolefonts/default8x16.psf.gz",
                         "morrowg1_vga_font_generator: {dir}/consolefonts/default8x16.psf.gz: "
                         "cannot read: No such file or directory (the fonts come with "
                         "console-data and console-setup-linux)"},
        GeneratorFailure{"NoVgaFont", kFonts + "/Uni2-VGA8.psf.gz",
                         "morrowg1_vga_font_generator: no 8 x 16 font among the fonts given"},
        GeneratorFailure{"NotAFont", "{dir}/text.psf",
                         "morrowg1_vga_font_generator: {dir}/text.psf: not a PSF font: the file "
                         "starts with neither PSF1's nor PSF2's magic"},
        GeneratorFailure{"FontLackingGlyphs", kFonts + "/Uni2-VGA16.psf.gz",
                         "morrowg1_vga_font_generator: no font has a glyph for code 0x01 0x02"}),
    console::caseName);

}  // namespace
}  // namespace morrowg1::raster
