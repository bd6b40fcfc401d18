/*
 * Runs the picture tool's png command as a separate process and checks its exit status, its output
 * streams and the PNG it leaves behind. Each run goes through runTool, with files kept in a
 * scratch directory belonging to that one test, so the cases share no written state. The
 * successful runs decode the PNG and compare its size, and in places its pixels, with figures
 * worked out from rows, columns, dot spacing, scale and aspect. The failing runs compare the error
 * text exactly and list the scratch directory to show that nothing was added. Small builders make
 * the ANSI, XBin and raw inputs in memory, and the parameter tables pair them with options and
 * expected results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/PngReading.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/tools/picture/PictureSamples.h"

namespace morrowg1::picture {
namespace {

namespace fs = std::filesystem;
using console::fileBytes;
using console::namesIn;
using console::ProcessResult;
using console::runProcess;
using console::TemporaryDirectory;

// The build must define these three macros as string literals. The tests also need zor1.bin,
// zor2.bin and zor3.bin in the build directory and zor2.art in the art directory before they run.
const std::string kTool = MORROWG1_PICTURE_TOOL;
const std::string kPictures = MORROWG1_BUILD_DIR;
const std::string kArt = MORROWG1_ART_DIR;

// Puts the program path and the png subcommand in front of the words, so callers pass just options
// and file names. The limits matter to the failed-write test alone; the other callers keep the
// defaults.
ProcessResult runTool(const std::vector<std::string>& words, console::ProcessLimits limits = {}) {
    std::vector<std::string> arguments = {kTool, "png"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    return runProcess(arguments, limits);
}

TEST(PngCommandTest, DrawsAScreenImageIntoAPng) {
    const TemporaryDirectory scratch;
    const fs::path output = scratch.path() / "zor1.png";
    const auto result = runTool({kPictures + "/zor1.bin", output.string()});
    // The error text is streamed into the check so that a failing run shows the tool's own reason.
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    const auto picture = console::decodePng(fileBytes(output));
    // The size is that of an 80 by 25 text screen: 80 columns of 9 dots make 720, and 25 rows of
    // 16 lines make 400.
    EXPECT_EQ(picture.width, 720);
    EXPECT_EQ(picture.height, 400);
    // An exact listing also catches a stray working file left beside the finished picture.
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"zor1.png"});
}

TEST(PngCommandTest, SourceAndItsImageFileMakeTheSamePicture) {
    const TemporaryDirectory scratch;
    const fs::path fromSource = scratch.path() / "source.png";
    const fs::path fromImage = scratch.path() / "image.png";
    // Both runs are asserted, not just expected, because the comparison below has no meaning
    // unless both files were written.
    ASSERT_EQ(runTool({kArt + "/zor2.art", fromSource.string()}).exitStatus, 0);
    ASSERT_EQ(runTool({kPictures + "/zor2.bin", fromImage.string()}).exitStatus, 0);
    // Decoded pixels are compared rather than file bytes, so the test holds even if the two PNG
    // files are encoded differently.
    EXPECT_EQ(console::decodePng(fileBytes(fromSource)).pixels,
              console::decodePng(fileBytes(fromImage)).pixels);
}

TEST(PngCommandTest, ReplacesAnExistingFile) {
    const TemporaryDirectory scratch;
    const fs::path output = scratch.path() / "out.png";
    console::writeFile(output, std::string_view("old contents"));
    ASSERT_EQ(runTool({kPictures + "/zor3.bin", output.string()}).exitStatus, 0);
    // The old text is not a PNG, so decoding to the right width shows that the new picture took
    // its place.
    EXPECT_EQ(console::decodePng(fileBytes(output)).width, 720);
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"out.png"});
}

// One command line and the picture size it must give, in pixels. The input is zor1.bin in every
// case, so a difference in size comes from the options alone.
struct SizeCase {
    std::string name;
    std::vector<std::string> options;
    int width;
    int height;
};

class PngCommandSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PngCommandSizeTest, OptionsGiveThePictureItsSize) {
    const TemporaryDirectory scratch;
    const fs::path output = scratch.path() / "out.png";
    // Copied because the parameter is const and the two file names are added behind the options,
    // IN before OUT.
    std::vector<std::string> words = GetParam().options;
    words.push_back(kPictures + "/zor1.bin");
    words.push_back(output.string());
    const auto result = runTool(words);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto picture = console::decodePng(fileBytes(output));
    EXPECT_EQ(picture.width, GetParam().width);
    EXPECT_EQ(picture.height, GetParam().height);
}

// Spacing sets the width: 80 columns give 640 at 8 dots and 720 at 9. Aspect stretches a full
// screen to 4:3, so 720 wide becomes 540 high and 640 wide becomes 480. Scale multiplies both
// sides last: 640 by 480 at scale 3 is 1920 by 1440.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngCommandSizeTest,
    ::testing::Values(
        SizeCase{"Defaults", {}, 720, 400}, SizeCase{"EightDots", {"--spacing", "8"}, 640, 400},
        SizeCase{"NineDots", {"--spacing", "9"}, 720, 400},
        SizeCase{"Scaled", {"--scale", "2"}, 1440, 800}, SizeCase{"Aspect", {"--aspect"}, 720, 540},
        SizeCase{"EverythingAtOnce", {"--spacing", "8", "--scale", "3", "--aspect"}, 1920, 1440},
        SizeCase{"StillAtScaleOne", {"--still", "--scale", "1"}, 720, 400}),
    console::caseName);

// Full blocks, yellow on black.
Bytes rawDump(int columns, int rows) {
    // The dump has no header and so says nothing of its own width; the reader must learn that
    // elsewhere, from an XBin header or a SAUCE record. It takes columns * rows * 2 bytes, so 80
    // by 1 is 160.
    Bytes dump;
    for (int cell = 0; cell < columns * rows; ++cell) {
        dump.push_back(0xDB);
        // The attribute follows its character: the low four bits, 14, are the yellow foreground
        // and the high four, 0, the black background. The corner check in the piece tests relies
        // on this colour.
        dump.push_back(0x0E);
    }
    return dump;
}

// A one-row picture: ANSI whose SAUCE record asks for a letter spacing in
// flag bits 1-2 (1 is 8 pixels, 2 is 9) and for the PC's 4:3 in bits 3-4
// (01), or an XBin with or without its own font and record.
struct SpacingCase {
    std::string name;
    // No case here passes --from, so the ending of this name has to tell the tool the format.
    std::string fileName;
    Bytes file;
    // An option given here must win over what the file asks for.
    std::vector<std::string> options;
    int width;
    int height;
};

// The cases vary the flags alone. For example 0x0A is 0x02 plus 0x08, which asks for 8 pixels and
// 4:3 together.
Bytes ansiAsking(std::uint8_t sauceFlags) {
    return withSauce(bytesOf("Hello"), {.lines = 1, .flags = sauceFlags});
}

// Builds the 11-byte header (the five identifying bytes, width and height as two bytes each with
// the low byte first, glyph height, flags), then the font if wanted, then the cells. The result is
// 171 bytes without a font and 4267 with one.
Bytes oneRowXBin(bool ownFont) {
    Bytes xbin = bytesOf("XBIN\x1a");
    for (const std::uint8_t byte : {80, 0, 1, 0, 16}) {  // 80 x 1, 16-row glyphs
        xbin.push_back(byte);
    }
    // Bit 1 announces an embedded font. It must agree with the block below, or a reader would take
    // font bytes for cells or cells for font bytes.
    xbin.push_back(ownFont ? 0x02 : 0x00);
    if (ownFont) {
        // One byte per glyph row, 16 rows for each of 256 characters, makes 4096 bytes. The format
        // puts the font before the cells, so this has to come first.
        xbin.insert(xbin.end(), std::size_t{256} * 16, 0x18);
    }
    const Bytes cells = rawDump(80, 1);
    xbin.insert(xbin.end(), cells.begin(), cells.end());
    return xbin;
}

class PngCommandSpacingTest : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(PngCommandSpacingTest, ThePictureSetsSpacingAndAspectUnlessAnOptionDoes) {
    const TemporaryDirectory scratch;
    // The input is written afresh for each case, so its flags are exactly those in the table.
    console::writeFile(scratch.path() / GetParam().fileName, GetParam().file);
    std::vector<std::string> words = GetParam().options;
    words.push_back((scratch.path() / GetParam().fileName).string());
    words.push_back((scratch.path() / "out.png").string());
    const auto result = runTool(words);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto picture = console::decodePng(fileBytes(scratch.path() / "out.png"));
    EXPECT_EQ(picture.width, GetParam().width);
    EXPECT_EQ(picture.height, GetParam().height);
}

// Every picture is 80 columns wide, even for the five letters of Hello, so the width shows the
// spacing: 640 is 8 and 720 is 9. An ANSI file that asks for nothing gets 9, while an XBin gets 8
// if it has its own font or a record that asks for nothing. At 4:3 the 16 lines grow by 540/400 at
// 9 dots, giving 21.6 and so 21, or by 480/400 at 8 dots, giving 19.2 and so 19.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngCommandSpacingTest,
    ::testing::Values(
        SpacingCase{"NoneAsked", "hello.ans", ansiAsking(0x00), {}, 720, 16},
        SpacingCase{"EightAsked", "hello.ans", ansiAsking(0x02), {}, 640, 16},
        SpacingCase{"NineAsked", "hello.ans", ansiAsking(0x04), {}, 720, 16},
        SpacingCase{
            "EightAskedNineGiven", "hello.ans", ansiAsking(0x02), {"--spacing", "9"}, 720, 16},
        SpacingCase{"NineAskedEightGiven", "hello.ans", ansiAsking(0x04), {"--spacing=8"}, 640, 16},
        SpacingCase{"FourByThreeAsked", "hello.ans", ansiAsking(0x08), {}, 720, 21},
        SpacingCase{"FourByThreeAndEightAsked", "hello.ans", ansiAsking(0x0A), {}, 640, 19},
        SpacingCase{"SquarePixelsAsked", "hello.ans", ansiAsking(0x10), {}, 720, 16},
        SpacingCase{"SquarePixelsAskedFourByThreeGiven",
                    "hello.ans",
                    ansiAsking(0x10),
                    {"--aspect"},
                    720,
                    21},
        SpacingCase{"XBinWithItsFont", "font.xb", oneRowXBin(true), {}, 640, 16},
        SpacingCase{
            "XBinWithItsFontNineGiven", "font.xb", oneRowXBin(true), {"--spacing", "9"}, 720, 16},
        SpacingCase{"XBinWithoutFont", "plain.xb", oneRowXBin(false), {}, 720, 16},
        SpacingCase{"XBinWithItsRecord",
                    "record.xb",
                    withSauce(oneRowXBin(false), {.dataType = 6, .fileType = 0, .lines = 1}),
                    {},
                    640,
                    16},
        SpacingCase{
            "XBinWithItsRecordAskingNine",
            "record.xb",
            withSauce(oneRowXBin(false), {.dataType = 6, .fileType = 0, .lines = 1, .flags = 0x04}),
            {},
            720,
            16}),
    console::caseName);

// A screenful of each mode SAUCE names at 4:3: the EGA's 350 lines fill the
// same screen as the VGA's 400, so their pixels are taller.
struct ModeCase {
    std::string name;
    // Goes into the SAUCE record, where it tells which screen mode the art was made for. Vga and
    // Ega have the same 25 rows, so this name is all that sets them apart.
    std::string fontName;
    // Used for both the text and the record's line count, which keeps the two in step.
    std::uint16_t rows;
    int height;  // at 8 dots, 640 across
};

class PngCommandModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PngCommandModeTest, AScreenfulFillsTheFourByThreeScreen) {
    const TemporaryDirectory scratch;
    std::string text;
    // Starts at 1 because the last row is added after the loop without a line break, which keeps
    // the cursor from moving on to a further row. For 25 rows that is 24 broken lines and a final
    // x.
    for (int row = 1; row < GetParam().rows; ++row) {
        text += "x\r\n";
    }
    text += "x";
    // Flags 0x02 ask for 8 pixels, which gives the 640 width, and leave the aspect bits clear, so
    // 4:3 comes from --aspect on the command line.
    console::writeFile(
        scratch.path() / "mode.ans",
        withSauce(bytesOf(text),
                  {.lines = GetParam().rows, .flags = 0x02, .fontName = GetParam().fontName}));
    const auto result = runTool({"--aspect", (scratch.path() / "mode.ans").string(),
                                 (scratch.path() / "mode.png").string()});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto picture = console::decodePng(fileBytes(scratch.path() / "mode.png"));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, GetParam().height);
}

// A full screen is 480 high whether it has 400 lines (25 rows of 16, 50 rows of 8) or 350 (25 rows
// of 14). The 43-row case falls short of the full screen: 344 * 480 / 350 is 471 in whole numbers.
// Multiplying first matters, since 480 / 350 alone would be cut to 1.
INSTANTIATE_TEST_SUITE_P(Cases, PngCommandModeTest,
                         ::testing::Values(ModeCase{"Vga", "IBM VGA", 25, 480},
                                           ModeCase{"Vga50", "IBM VGA50", 50, 480},
                                           ModeCase{"Ega", "IBM EGA", 25, 480},
                                           ModeCase{"EgaWithCodePage", "IBM EGA 437", 25, 480},
                                           // 43 rows of 8 lines: 344 of the 350.
                                           ModeCase{"Ega43", "IBM EGA43", 43, 344 * 480 / 350}),
                         console::caseName);

// Whole pieces through the tool: every row and column of pictures larger
// than the page, whatever format holds them; the last cell's full block
// shows in its colour at the bottom-right corner.
struct PieceCase {
    std::string name;
    // The ending tells the format unless the options name it with --from.
    std::string file;
    Bytes contents;
    std::vector<std::string> options;
    int width;
    int height;
};

class PngCommandPieceTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PngCommandPieceTest, DrawsEveryRowAndColumn) {
    const TemporaryDirectory scratch;
    console::writeFile(scratch.path() / GetParam().file, GetParam().contents);
    std::vector<std::string> words = GetParam().options;
    words.push_back((scratch.path() / GetParam().file).string());
    words.push_back((scratch.path() / "piece.png").string());
    const auto result = runTool(words);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    const auto picture = console::decodePng(fileBytes(scratch.path() / "piece.png"));
    // The size is asserted before the pixel check, because the corner is worked out from the
    // decoded size and would prove nothing on a picture of the wrong size.
    ASSERT_EQ(picture.width, GetParam().width);
    ASSERT_EQ(picture.height, GetParam().height);
    // At 720 wide, x is 718, which is 79 * 9 + 7: the last of the eight glyph dots in column 80,
    // not the added ninth. The bottom line belongs to the last row, so a picture cut short or
    // shifted would miss this colour.
    EXPECT_EQ(picture.at(picture.width - 2, picture.height - 1), (console::Rgb{0xFF, 0xFF, 0x55}));
}

// Makes art of the given number of rows: all but the last hold a short word and a line break, and
// the last holds only the block at its right end. For 300 that is 299 breaks.
std::string manyLines(int lines) {
    std::string art;
    for (int line = 1; line < lines; ++line) {
        art += "line\r\n";
    }
    // Moving 79 columns forward from the first column lands on the 80th. Bold yellow then gives
    // the same bright yellow as attribute 0x0E, so one colour check serves every format.
    return art + "\x1b[79C\x1b[1;33m\xdb";
}

// The raw dump gets its width from the record's file type, which holds half the columns: 101 means
// 202. With the line count 0, the rows follow from the size: 12120 bytes at 404 a row make 30. It
// names its format with --from because the tool's own screen images end in .bin too. The tall
// piece at 4:3 is 4800 * 540 / 400, or 6480 lines.
INSTANTIATE_TEST_SUITE_P(
    Pieces, PngCommandPieceTest,
    ::testing::Values(
        PieceCase{"TallAnsi", "tall.ans", bytesOf(manyLines(300)), {}, 720, 300 * 16},
        PieceCase{"TallAnsiAtFourByThree",
                  "tall.ans",
                  bytesOf(manyLines(300)),
                  {"--aspect"},
                  720,
                  300 * 16 * 540 / 400},
        PieceCase{
            "WideRawDumpBySauce",
            "wide.bin",
            withSauce(rawDump(202, 30), {.dataType = 5, .fileType = 101, .width = 0, .lines = 0}),
            {"--from", "bin", "--scale", "2"},
            202 * 9 * 2,
            30 * 16 * 2},
        PieceCase{"LargeXBin",
                  "large.xb",
                  [] {
                      Bytes xbin = bytesOf("XBIN\x1a");
                      // Width comes before height, each as two bytes with the low byte first: 120
                      // is written as 78 00 and 70 as 46 00 in hexadecimal.
                      for (const std::uint16_t word : {std::uint16_t{120}, std::uint16_t{70}}) {
                          xbin.push_back(static_cast<std::uint8_t>(word & 0xFF));
                          xbin.push_back(static_cast<std::uint8_t>(word >> 8));
                      }
                      xbin.push_back(16);  // font height
                      xbin.push_back(0);   // no palette, no font, not compressed
                      // With no palette or font announced, the cells must follow the header
                      // directly. Their dimensions repeat those written above and have to change
                      // with them.
                      const Bytes cells = rawDump(120, 70);
                      xbin.insert(xbin.end(), cells.begin(), cells.end());
                      return xbin;
                  }(),
                  {"--spacing", "8"},
                  120 * 8,
                  70 * 16}),
    console::caseName);

TEST(PngCommandTest, HelpGoesToStandardOutput) {
    // Help needs no file names, so asking for it must succeed where other runs without two files
    // are usage errors.
    const auto result = runTool({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.standardOutput.starts_with("NAME\n    morrowg1-picture png - "))
        << result.standardOutput;
    EXPECT_NE(result.standardOutput.find("--aspect"), std::string::npos);
    EXPECT_EQ(result.standardError, "");
}

// ---- Failures: one line, a status, and nothing left behind ----------------

struct FailureCase {
    std::string name;
    // In: the input file, out: the output file, with {dir} the scratch folder.
    std::string input;
    // An empty input or output is left off the command line altogether rather than passed as an
    // empty word.
    std::string output;
    // These come before the two file names and are passed as written, without {dir} being filled
    // in. The cases that put file names here fail on the command line itself, so the literal text
    // does no harm.
    std::vector<std::string> options;
    // 1 is for a picture that cannot be read or written, 2 for a command line that is wrong; the
    // lines that go with 2 end in the help hint.
    int exitStatus;
    std::string line;  // the expected error line, with {dir} and without its line end
};

// Replaces every placeholder, or none if the text has none. Each search starts again from the
// front, so the directory's own path must not contain {dir}, or the loop would never end.
std::string withDirectory(std::string text, const fs::path& directory) {
    const std::string placeholder = "{dir}";
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder)) {
        text.replace(at, placeholder.size(), directory.string());
    }
    return text;
}

// The scratch folder before each run: a picture, a short image file, a
// broken source, a folder and a plain file to put things under.
void fillScratch(const fs::path& directory) {
    fs::copy_file(kPictures + "/zor1.bin", directory / "zor1.bin");
    // The length is given because the second byte is zero and would otherwise end the text after
    // one byte. Three bytes are fewer than the 7-byte header, which is what the ShortImage case
    // reports.
    console::writeFile(directory / "short.bin", std::string_view("\xFD\x00\xB8", 3));
    console::writeFile(directory / "broken.art", std::string_view("not a picture\n"));
    fs::create_directory(directory / "folder");
    // Having no ending, this name tells no format; being a file, it also cannot serve as a folder
    // in an output path.
    console::writeFile(directory / "plain", std::string_view("x"));
}

class PngCommandFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PngCommandFailureTest, SaysWhatIsWrongInOneLineAndWritesNothing) {
    const FailureCase& test = GetParam();
    const TemporaryDirectory scratch;
    fillScratch(scratch.path());
    // Taken after the folder is filled and before the run, so any file added or removed by the
    // tool shows up as a difference.
    const auto before = namesIn(scratch.path());
    std::vector<std::string> words = test.options;
    for (const auto& file : {test.input, test.output}) {
        if (!file.empty()) {
            words.push_back(withDirectory(file, scratch.path()));
        }
    }
    const auto result = runTool(words);
    EXPECT_EQ(result.exitStatus, test.exitStatus);
    // The whole error stream is compared, so a second line or a missing line end fails as well as
    // wrong wording.
    EXPECT_EQ(result.standardError, withDirectory(test.line, scratch.path()) + "\n");
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(namesIn(scratch.path()), before);
    // Looks inside the folder too, since one case names it as the output and a working file could
    // be left there.
    EXPECT_TRUE(fs::is_empty(scratch.path() / "folder"));
}

// Defined once so that a change to the hint is made in one place for all the usage errors.
const std::string kSeeHelp = " (see morrowg1-picture png --help)";

// FromMissing and SpacingMissing leave input and output empty and put the files among the options,
// so that the option is the last word; otherwise it would take the input's name as its value.
// ThreeFiles uses the options to slip in an extra name. ScaleZero and ScaleNine sit just outside
// the range 1 to 8, and 2x shows that a number with text after it is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngCommandFailureTest,
    ::testing::Values(
        FailureCase{"MissingInput",
                    "{dir}/none.bin",
                    "{dir}/out.png",
                    {},
                    1,
                    "morrowg1-picture: {dir}/none.bin: cannot read: No such file or directory"},
        FailureCase{"InputIsAFolder",
                    "{dir}/folder",
                    "{dir}/out.png",
                    {},
                    1,
                    "morrowg1-picture: {dir}/folder: cannot read: it is a directory"},
        FailureCase{"ShortImage",
                    "{dir}/short.bin",
                    "{dir}/out.png",
                    {"--from", "image"},
                    1,
                    "morrowg1-picture: {dir}/short.bin: not a picture in the image format: the "
                    "file has 3 bytes, fewer than the 7-byte header"},
        FailureCase{"BrokenSource",
                    "{dir}/broken.art",
                    "{dir}/out.png",
                    {},
                    1,
                    "morrowg1-picture: {dir}/broken.art: not a picture in the source format: "
                    "line 1: the first line must be the header 'morrowg1-art 1'"},
        FailureCase{"NameTellsNoFormat",
                    "{dir}/plain",
                    "{dir}/out.png",
                    {},
                    1,
                    "morrowg1-picture: {dir}/plain: the name does not tell its format; give it "
                    "with --from"},
        FailureCase{"PngIsNotRead",
                    "{dir}/plain",
                    "{dir}/out.png",
                    {"--from=png"},
                    1,
                    "morrowg1-picture: {dir}/plain: this tool writes png pictures but cannot "
                    "read them"},
        FailureCase{"UnknownFormat",
                    "{dir}/plain",
                    "{dir}/out.png",
                    {"--from", "gif"},
                    2,
                    "morrowg1-picture: unknown format gif; the formats are image, source, ans, "
                    "bin, xb, png" +
                        kSeeHelp},
        FailureCase{"FromMissing",
                    "",
                    "",
                    {"{dir}/zor1.bin", "{dir}/out.png", "--from"},
                    2,
                    "morrowg1-picture: --from needs a format name" + kSeeHelp},
        FailureCase{"StillWithAValue",
                    "{dir}/zor1.bin",
                    "{dir}/out.png",
                    {"--still=no"},
                    2,
                    "morrowg1-picture: --still takes no value" + kSeeHelp},
        FailureCase{"OutputFolderMissing",
                    "{dir}/zor1.bin",
                    "{dir}/none/out.png",
                    {},
                    1,
                    "morrowg1-picture: {dir}/none/out.png: cannot write: No such file or "
                    "directory"},
        FailureCase{"OutputUnderAPlainFile",
                    "{dir}/zor1.bin",
                    "{dir}/plain/out.png",
                    {},
                    1,
                    "morrowg1-picture: {dir}/plain/out.png: cannot write: Not a directory"},
        FailureCase{"OutputIsAFolder",
                    "{dir}/zor1.bin",
                    "{dir}/folder",
                    {},
                    1,
                    "morrowg1-picture: {dir}/folder: cannot write: Is a directory"},
        FailureCase{"SpacingSeven",
                    "{dir}/zor1.bin",
                    "{dir}/out.png",
                    {"--spacing", "7"},
                    2,
                    "morrowg1-picture: --spacing takes 8 or 9" + kSeeHelp},
        FailureCase{"SpacingMissing",
                    "",
                    "",
                    {"{dir}/zor1.bin", "{dir}/out.png", "--spacing"},
                    2,
                    "morrowg1-picture: --spacing takes 8 or 9" + kSeeHelp},
        FailureCase{"ScaleZero",
                    "{dir}/zor1.bin",
                    "{dir}/out.png",
                    {"--scale", "0"},
                    2,
                    "morrowg1-picture: --scale takes a whole number from 1 to 8" + kSeeHelp},
        FailureCase{"ScaleNine",
                    "{dir}/zor1.bin",
                    "{dir}/out.png",
                    {"--scale", "9"},
                    2,
                    "morrowg1-picture: --scale takes a whole number from 1 to 8" + kSeeHelp},
        FailureCase{"ScaleNotANumber",
                    "{dir}/zor1.bin",
                    "{dir}/out.png",
                    {"--scale", "2x"},
                    2,
                    "morrowg1-picture: --scale takes a whole number from 1 to 8" + kSeeHelp},
        FailureCase{"UnknownOption",
                    "{dir}/zor1.bin",
                    "{dir}/out.png",
                    {"--blur"},
                    2,
                    "morrowg1-picture: png has no option --blur" + kSeeHelp},
        FailureCase{"NoOutput",
                    "{dir}/zor1.bin",
                    "",
                    {},
                    2,
                    "morrowg1-picture: png takes two files, IN and OUT, not 1" + kSeeHelp},
        FailureCase{"ThreeFiles",
                    "{dir}/zor1.bin",
                    "{dir}/out.png",
                    {"{dir}/more.png"},
                    2,
                    "morrowg1-picture: png takes two files, IN and OUT, not 3" + kSeeHelp}),
    console::caseName);

// A write that fails part-way, as on a full disk, leaves the file that was
// there before as it was, and no scrap of the new one.
TEST(PngCommandTest, AFailedWriteLeavesTheOldFileWhole) {
    const TemporaryDirectory scratch;
    const fs::path output = scratch.path() / "out.png";
    console::writeFile(output, std::string_view("old contents"));
    // The limit must be smaller than the finished PNG, or the run would succeed. Scale 4 makes the
    // picture 2880 by 1600, so that its file passes 2000 bytes; anyone changing the scale or the
    // picture has to keep that true.
    const auto result = runTool({"--scale", "4", kPictures + "/zor1.bin", output.string()},
                                {.fileSizeLimit = 2000});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError,
              "morrowg1-picture: " + output.string() + ": cannot write: File too large\n");
    // The old bytes are compared in full, because a file cut short or partly overwritten would
    // still have the right name in the listing below.
    const auto kept = fileBytes(output);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old contents");
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"out.png"});
}

}  // namespace
}  // namespace morrowg1::picture
