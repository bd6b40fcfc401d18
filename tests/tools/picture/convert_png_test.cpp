// convert to PNG on the real binary, as a person runs it: the file read back
// through libpng, and every pixel checked against the page that the picture
// holds, drawn by the VGA's own rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/PageCells.h"
#include "tests/support/PngReading.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/tools/picture/PcPixels.h"
#include "tests/tools/picture/PictureSamples.h"
#include "tests/tools/picture/ToolRun.h"
#include "tools/picture/ImageFile.h"

namespace morrowg1::picture {
namespace {

namespace fs = std::filesystem;
using console::fileBytes;
using console::namesIn;
using console::PageBytes;
using console::putCell;
using console::putText;

// The build passes in both paths, so the tests run the tool and read the pictures of the same
// build.
const fs::path kTool = MORROWG1_PICTURE_TOOL;
const fs::path kBuildDirectory = MORROWG1_BUILD_DIR;

// The block fills its cell with the foreground colour, so a wrong colour or place shows in each
// pixel of it. The line glyph is one of those that the VGA extends into the ninth pixel column.
constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kHorizontalLine = 0xC4;

// Yellow "Hello" on blue, then two red blocks placed by a cursor move.
const std::string kColouredAnsi = "\x1b[1;33;44mHello\x1b[0m\x1b[3;10H\x1b[31m\xdb\xdb";

// The expected page is set by hand, not parsed, so a fault in the ANSI reader cannot hide in it.
// ANSI and the PC number colours differently: bold 33 on 44 becomes 0x1E, and 31 becomes 4. The
// cells not set stay code 0 on black.
PageBytes colouredAnsiPage() {
    PageBytes page{};
    putText(page, 1, 1, "Hello", 0x1E);
    putCell(page, 3, 10, kFullBlock, 0x04);
    putCell(page, 3, 11, kFullBlock, 0x04);
    return page;
}

// One row of line-drawing glyphs, whose ninth pixel column joins them, over
// a row of letters, whose ninth stays blank.
Bytes rawDumpOfLines() {
    // Two rows of 80 cells, 320 bytes with no header or record, so nothing in the dump itself
    // names its format.
    Bytes dump;
    for (int column = 0; column < 80; ++column) {
        dump.push_back(kHorizontalLine);
        dump.push_back(0x0A);
    }
    for (int column = 0; column < 80; ++column) {
        dump.push_back('H');
        dump.push_back(0x0C);
    }
    return dump;
}

// The same two rows as the dump, set through columns counted from 1. The rows below stay blank and
// are not part of the 32-pixel-high picture.
PageBytes linesPage() {
    PageBytes page{};
    for (int column = 1; column <= 80; ++column) {
        putCell(page, 1, column, kHorizontalLine, 0x0A);
        putCell(page, 2, column, 'H', 0x0C);
    }
    return page;
}

// A run of the tool in a fresh folder and the picture it must leave there. The size is stated
// apart from the page, because a page has 25 rows while the picture may have fewer.
struct DrawnCase {
    const char* name;
    std::map<std::string, Bytes> files;  // written into the folder first
    std::vector<std::string> arguments;
    std::string output;
    PageBytes page;  // what the picture shows
    // Pixels per character column, 9 or 8; the width is 80 times this, 720 or 640.
    int spacing;
    int width;
    // Sixteen pixels for each text row: 25 rows give 400, three give 48 and two give 32.
    int height;  // every row of the picture, none added

    friend void PrintTo(const DrawnCase& drawn, std::ostream* out) { *out << drawn.name; }
};

std::vector<DrawnCase> drawnCases() {
    // Read once and copied into the case's folder, so the tool works on a copy and the build
    // directory is left alone.
    const Bytes title = fileBytes(kBuildDirectory / "zor1.bin");
    return {
        {"TheTitlePictureByItsName",
         {{"zor1.bin", title}},
         {"convert", "zor1.bin", "zor1.png"},
         "zor1.png",
         pageOfImageFile(kBuildDirectory / "zor1.bin"),
         9,
         720,
         400},
        {"AnsiArtUnderAnotherName",
         {{"hello.ans", bytesOf(kColouredAnsi)}},
         {"convert", "--to", "png", "hello.ans", "hello.picture"},
         "hello.picture",
         colouredAnsiPage(),
         9,
         720,
         48},
        {"AnsiArtAskingForEightPixels",
         {{"hello.ans", withSauce(bytesOf(kColouredAnsi), {.lines = 3, .flags = 0x02})}},
         {"convert", "hello.ans", "hello.png"},
         "hello.png",
         colouredAnsiPage(),
         8,
         640,
         48},
        {"ARawDumpOfLineDrawing",
         {{"lines.dat", rawDumpOfLines()}},
         {"convert", "--from", "bin", "lines.dat", "lines.png"},
         "lines.png",
         linesPage(),
         9,
         720,
         32},
    };
}

class ConvertToPngTest : public testing::TestWithParam<DrawnCase> {};

TEST_P(ConvertToPngTest, EveryPixelIsThePagesGlyphInItsColours) {
    const DrawnCase& drawn = GetParam();
    // Each case has its own folder, so the file names in the arguments can be short and relative
    // and the cases cannot see each other's output.
    const console::TemporaryDirectory folder;
    for (const auto& [name, contents] : drawn.files) {
        console::writeFile(folder.path() / name, contents);
    }
    const ToolOutcome outcome = runTool(kTool, folder.path(), drawn.arguments);
    // Fatal, since without a successful run there is no output file to decode; the tool's own
    // words go into the failure.
    ASSERT_EQ(outcome.status, 0) << outcome.standardError;
    const console::RgbPicture picture = console::decodePng(fileBytes(folder.path() / drawn.output));
    // The size is settled before the pixels, so that a wrong height is reported as such and not as
    // a wrong pixel.
    ASSERT_EQ(picture.width, drawn.width);
    ASSERT_EQ(picture.height, drawn.height);
    // std::nullopt means that no pixel differs; otherwise the failure shows the first that does.
    EXPECT_EQ(firstWrongPixel(picture, drawn.page, drawn.spacing), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ConvertToPngTest, testing::ValuesIn(drawnCases()),
                         console::caseName);

TEST(ConvertToPngTest, ABlinkingPictureBlinksInAnAnimatedPng) {
    PageBytes page = colouredAnsiPage();
    // One blinking cell on a page that otherwise stands still: yellow on red with the blink bit
    // added.
    putCell(page, 5, 7, kFullBlock, kBlinkBit | 0x4E);
    const console::TemporaryDirectory folder;
    console::writeFile(folder.path() / "blink.bin", picture::encodeScreenImage(page));
    const ToolOutcome outcome =
        runTool(kTool, folder.path(), {"convert", "blink.bin", "blink.png"});
    ASSERT_EQ(outcome.status, 0) << outcome.standardError;
    const auto animation = console::decodeAnimatedPng(fileBytes(folder.path() / "blink.png"));
    // One frame for each blink phase. The count is fatal because both frames are indexed below.
    ASSERT_EQ(animation.frames.size(), 2u);
    // The last argument is the phase: true expects the blinking glyph to be shown, false expects
    // only its background. The cells that do not blink must be the same in both frames.
    EXPECT_EQ(firstWrongPixel(animation.frames[0].picture, page, 9, 1, true), std::nullopt);
    EXPECT_EQ(firstWrongPixel(animation.frames[1].picture, page, 9, 1, false), std::nullopt);
    // The block itself: yellow, then the red background.
    EXPECT_EQ(animation.frames[0].picture.at(6 * 9 + 4, 4 * 16 + 8), console::paletteRgb(14));
    // Row 5, column 7 is 6 columns and 4 rows from the corner, so the sampled pixel is x = 6 * 9 +
    // 4 = 58 and y = 4 * 16 + 8 = 72, near the middle of the cell.
    EXPECT_EQ(animation.frames[1].picture.at(6 * 9 + 4, 4 * 16 + 8), console::paletteRgb(4));
}

TEST(ConvertToPngTest, APngIsNotReadBack) {
    const console::TemporaryDirectory folder;
    // Just the eight bytes of the PNG signature, with no image after them: the refusal is for the
    // format, not for damaged contents.
    console::writeFile(folder.path() / "picture.png", std::string_view("\x89PNG\r\n\x1a\n"));
    const ToolOutcome outcome =
        runTool(kTool, folder.path(), {"convert", "picture.png", "out.bin"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(
        outcome.standardError,
        "morrowg1-picture: picture.png: this tool writes png pictures but cannot read them\n");
    // The input is still the only file, so the refused run left neither out.bin nor a temporary
    // file behind.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"picture.png"});
}

// convert and png draw one picture alike, and the png subcommand reads every
// format that convert reads.
TEST(ConvertToPngTest, PngDrawsWhatConvertDrawsFromEveryFormat) {
    const console::TemporaryDirectory folder;
    console::writeFile(folder.path() / "zor1.bin", fileBytes(kBuildDirectory / "zor1.bin"));
    // The drawing made straight from the screen image is the standard for the others; the copies
    // below must lose nothing that shows.
    ASSERT_EQ(runTool(kTool, folder.path(), {"convert", "zor1.bin", "expected.png"}).status, 0);
    const Bytes expected = fileBytes(folder.path() / "expected.png");
    // Two copies have names that do not give their format away. dump.bin is a raw dump because of
    // --to, where the name alone would give a screen image, and zor1.txt holds ANSI text.
    const std::vector<std::vector<std::string>> copies = {
        {"convert", "zor1.bin", "zor1.art"},
        {"convert", "zor1.bin", "zor1.ans"},
        {"convert", "zor1.bin", "zor1.xb"},
        {"convert", "--to", "bin", "zor1.bin", "dump.bin"},
        {"convert", "--to", "ans", "zor1.bin", "zor1.txt"},
    };
    for (const auto& copy : copies) {
        ASSERT_EQ(runTool(kTool, folder.path(), copy).status, 0) << copy[copy.size() - 1];
    }
    // dump.bin is read without an option, so its contents must tell it from a screen image;
    // zor1.txt needs --from. The last two lines draw with convert from the copies.
    const std::vector<std::vector<std::string>> drawings = {
        {"png", "zor1.bin", "out.png"},     {"png", "zor1.art", "out.png"},
        {"png", "zor1.ans", "out.png"},     {"png", "zor1.xb", "out.png"},
        {"png", "dump.bin", "out.png"},     {"png", "--from", "ans", "zor1.txt", "out.png"},
        {"convert", "zor1.ans", "out.png"}, {"convert", "zor1.xb", "out.png"},
    };
    for (const auto& drawing : drawings) {
        const ToolOutcome outcome = runTool(kTool, folder.path(), drawing);
        EXPECT_EQ(outcome.status, 0) << outcome.standardError;
        // Warnings count as failures too: the copies came from the tool itself, so reading them
        // back should give no cause for one.
        EXPECT_EQ(outcome.standardError, "");
        // Compared as a bool, because EXPECT_EQ would print both files byte by byte on a mismatch.
        // The message names the subcommand and the input, which is the last word but one.
        EXPECT_TRUE(fileBytes(folder.path() / "out.png") == expected)
            << drawing[0] << " " << drawing[drawing.size() - 2];
    }
}

}  // namespace
}  // namespace morrowg1::picture
