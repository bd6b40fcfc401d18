/*
 * Checks the art text format, the screen image file and the built pictures against pages of 80 by
 * 25 cells, each cell a code byte followed by an attribute byte. The format tests start from text
 * made by writeArtSource, split it into lines, alter some of them and parse the result, so they
 * hold no copy of a whole source. Helpers unwrap the parser's variant and record a test failure
 * when it holds the other alternative. The later tests read zor1, zor2 and zor3 from the picture
 * directory, compare them with their sources and examine areas of the screen by row and column,
 * counted from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/tools/picture/PictureSamples.h"
#include "tools/picture/ArtSource.h"
#include "tools/picture/ImageFile.h"

namespace morrowg1::picture {
namespace {

using namespace console;

// Cell k gets code k mod 256 and attribute (k * 7 + k / 256) mod 256, so
// every code and every attribute, blink included, occurs in one page.
PageBytes everyCellValue() {
    PageBytes page{};
    // The index is also the seed: seven is odd, so 256 cells in a row already meet 256 different
    // attributes. The added cell / 256 shifts the pairing on each pass, so code 0 has attribute 0
    // in cell 0 but attribute 1 in cell 256.
    for (std::size_t cell = 0; cell < static_cast<std::size_t>(kCellCount); ++cell) {
        page[cell * 2] = static_cast<std::uint8_t>(cell % 256);
        page[cell * 2 + 1] = static_cast<std::uint8_t>((cell * 7 + cell / 256) % 256);
    }
    return page;
}

// Returns the parsed page, or records a failure with the parser's own description and returns a
// blank page. ADD_FAILURE is used because a fatal gtest assertion cannot stand in a function that
// returns a value, so the calling test goes on after it.
PageBytes parsed(const std::string& source) {
    const ArtParse result = parseArtSource(source);
    if (const auto* error = std::get_if<ArtError>(&result)) {
        ADD_FAILURE() << error->describe("source");
        return {};
    }
    return std::get<PageBytes>(result);
}

// The counterpart of parsed for sources that must be refused: acceptance is the failure here, and
// the caller then gets a default ArtError to compare.
ArtError errorOf(const std::string& source) {
    const ArtParse result = parseArtSource(source);
    if (!std::holds_alternative<ArtError>(result)) {
        ADD_FAILURE() << "the source was accepted";
        return {};
    }
    return std::get<ArtError>(result);
}

// Keeps only lines that end in a newline, without that newline; text after the last one is
// dropped, so "a\nb" gives just "a". An empty line stays as an empty string, which keeps indexes
// in step with line numbers.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Undoes linesOf for text that ends in a newline, since a newline is put after each line, the last
// included.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The line number, from 1, of a block's name line in a written source.
int blockLine(const std::vector<std::string>& lines, const std::string& name) {
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lines[index] == name) {
            // The number counted from 1 is also the index, counted from 0, of the line after the
            // name. Tests rely on this: lines[blockLine(lines, "glyphs")] is the first glyph row,
            // not the name line.
            return static_cast<int>(index) + 1;
        }
    }
    ADD_FAILURE() << "no block " << name;
    return 0;
}

TEST(ArtFormatTest, EveryCodeAndAttributeSurvivesTheRoundTrip) {
    const PageBytes page = everyCellValue();
    // Proves the premise first: the round trip below covers the attributes only if the sample page
    // really holds 256 different ones.
    std::vector<bool> attributeSeen(256);
    for (std::size_t cell = 0; cell < static_cast<std::size_t>(kCellCount); ++cell) {
        attributeSeen[page[cell * 2 + 1]] = true;
    }
    ASSERT_EQ(std::count(attributeSeen.begin(), attributeSeen.end(), true), 256);

    const std::string source = writeArtSource(page);
    EXPECT_EQ(parsed(source), page);
    // The other direction: writing the parsed page must give the same text, so a rewritten source
    // shows no changes of its own.
    EXPECT_EQ(writeArtSource(parsed(source)), source);
}

TEST(ArtFormatTest, SourceShowsGlyphsAndDigitsOfEachCell) {
    PageBytes page{};
    page[cellOffset(1, 1)] = 0;
    // Codes 0, 32 and 255 look alike on a screen, so the text must tell them apart: 0 is written
    // as U+2400, 255 as U+237D and 32 as a plain space.
    page[cellOffset(1, 2)] = 255;
    page[cellOffset(1, 3)] = 0xDB;
    page[cellOffset(1, 3) + 1] = 0x9E;  // yellow on blue, blinking
    page[cellOffset(1, 80)] = 32;
    const auto lines = linesOf(writeArtSource(page));
    const int glyphs = blockLine(lines, "glyphs");
    EXPECT_TRUE(lines[glyphs].starts_with("\u2400\u237D\u2588"));
    // Column 80 was set to 32, so the row ends in a space and then the end marker; the marker
    // keeps that last space visible.
    EXPECT_TRUE(lines[glyphs].ends_with(" |"));
    // The third digit belongs to the cell with attribute 0x9E: the low half gives E here, the high
    // half gives 9 in the background block.
    EXPECT_TRUE(lines[blockLine(lines, "foreground")].starts_with("00E0"));
    EXPECT_TRUE(lines[blockLine(lines, "background")].starts_with("0090"));
}

TEST(ArtFormatTest, LowerCaseDigitsAndWindowsLineEndsAreAccepted) {
    PageBytes page{};
    page[cellOffset(2, 5) + 1] = 0xAB;
    auto lines = linesOf(writeArtSource(page));
    // blockLine gives the index of row 1, so one more is row 2. The digits are one byte each,
    // which puts column 5 at string index 4. The reference stays valid because the vector does not
    // change size afterwards.
    std::string& foregroundRow = lines[blockLine(lines, "foreground") + 1];
    foregroundRow[4] = 'b';
    std::string& backgroundRow = lines[blockLine(lines, "background") + 1];
    backgroundRow[4] = 'a';
    std::string source;
    for (const auto& line : lines) {
        source += line + "\r\n";
    }
    EXPECT_EQ(parsed(source), page);
}

// One fault put into the written source of a blank page. Both the place of the change and the
// expected line are relative to a block's name line, so the cases hold even if the header grows or
// shrinks.
struct MalformedCase {
    std::string name;
    std::string block;       // the block whose line is changed
    int rowInBlock;          // 0 is the block's name line
    std::string line;        // the replacement, or empty to remove the line
    bool removeFromHere;     // drop this line and everything after it
    int expectedLineOffset;  // from the block's name line
    // Counted from 1; 0 where the error concerns a whole line or a missing one, not a place within
    // it.
    int expectedColumn;
    std::string expectedWords;
};

class MalformedSourceTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSourceTest, IsRefusedWithLineAndColumn) {
    const MalformedCase& test = GetParam();
    auto lines = linesOf(writeArtSource(PageBytes{}));
    const int nameLine = blockLine(lines, test.block);
    const auto index = static_cast<std::size_t>(nameLine - 1 + test.rowInBlock);
    if (test.removeFromHere) {
        // Keeps the lines before index. For TruncatedBlock, index is row 11, so the name line and
        // ten rows remain and the error is expected where row 11 would have stood.
        lines.resize(index);
    } else {
        lines[index] = test.line;
    }
    const ArtError error = errorOf(joined(lines));
    EXPECT_EQ(error.line, nameLine + test.expectedLineOffset) << error.message;
    EXPECT_EQ(error.column, test.expectedColumn) << error.message;
    EXPECT_NE(error.message.find(test.expectedWords), std::string::npos) << error.message;
}

// One cell short of a row, so that each case shows its last cell or cells. ShortRow puts the
// marker at column 80 after 79 cells; LongRow adds two digits, making 81 cells, and is refused at
// column 81, where the marker belongs.
const std::string kSpaces79(79, ' ');
const std::string kZeros79(79, '0');

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSourceTest,
    testing::Values(
        MalformedCase{"ShortRow", "glyphs", 3, kSpaces79 + "|", false, 3, 80, "79 cells"},
        MalformedCase{"LongRow", "foreground", 1, kZeros79 + "00|", false, 1, 81, "81 cells"},
        MalformedCase{"NoMarker", "glyphs", 25, kSpaces79 + " ", false, 25, 81, "end marker"},
        MalformedCase{"TextAfterMarker", "background", 2, kZeros79 + "0|x", false, 2, 81,
                      "end marker"},
        MalformedCase{"BadForeground", "foreground", 4, "00G" + std::string(77, '0') + "|", false,
                      4, 3, "not a foreground colour"},
        MalformedCase{"BadBackground", "background", 25, kZeros79 + "-|", false, 25, 80,
                      "not a background digit"},
        MalformedCase{"NotCp437", "glyphs", 1, "\u20AC" + kSpaces79 + "|", false, 1, 1,
                      "not a code page 437 glyph"},
        MalformedCase{"NoBreakSpace", "glyphs", 1, "  \u00A0" + std::string(77, ' ') + "|", false,
                      1, 3, "\u237D"},
        MalformedCase{"BrokenUtf8", "glyphs", 2, "ab\xC3" + std::string(78, ' ') + "|", false, 2, 3,
                      "UTF-8"},
        MalformedCase{"MissingBlock", "background", 0, "", true, 0, 0,
                      "missing block 'background'"},
        MalformedCase{"TruncatedBlock", "foreground", 11, "", true, 11, 0, "after 10 rows"},
        MalformedCase{"BlockOutOfOrder", "foreground", 0, "background", false, 0, 0,
                      "expected the block name 'foreground'"}),
    caseName);

TEST(ArtFormatTest, HeaderAndTrailingTextAreChecked) {
    std::string source = writeArtSource(PageBytes{});
    EXPECT_EQ(errorOf("x" + source).line, 1);
    const ArtError trailing = errorOf(source + "# fine\n\nglyphs\n");
    // The comment and the blank line after the last block are accepted, so the error falls on the
    // third added line, the stray block name.
    EXPECT_EQ(trailing.line, static_cast<int>(linesOf(source).size()) + 3);
    EXPECT_NE(trailing.message.find("after the background block"), std::string::npos);
}

TEST(ArtFormatTest, ImageFileHasTheColourTextHeader) {
    const PageBytes page = everyCellValue();
    const std::vector<std::uint8_t> file = encodeScreenImage(page);
    // Seven header bytes and 80 * 25 cells of two bytes: 7 + 4000.
    ASSERT_EQ(file.size(), 4007u);
    // The words are little-endian: after the marker 0xFD come segment 0xB800, offset 0 and length
    // 0x0FA0, which is 4000.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 7),
              (std::vector<std::uint8_t>{0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F}));
    const auto decoded = decodeScreenImage(file);
    ASSERT_TRUE(std::holds_alternative<PageBytes>(decoded));
    EXPECT_EQ(std::get<PageBytes>(decoded), page);
}

TEST(ArtFormatTest, ImageWithoutAFullPageIsRefused) {
    std::vector<std::uint8_t> file = encodeScreenImage(PageBytes{});
    // The header still promises 4000 bytes but only 3999 follow.
    const auto truncated = std::vector<std::uint8_t>(file.begin(), file.end() - 1);
    EXPECT_TRUE(std::holds_alternative<std::string>(decodeScreenImage(truncated)));
    // The reverse case: the low length byte goes from 0xA0 to 0x9F, so the header announces 3999
    // although the 4000 bytes are there.
    file[5] = 0x9F;  // length 3999
    EXPECT_TRUE(std::holds_alternative<std::string>(decodeScreenImage(file)));
    // Six bytes cannot hold even the seven-byte header.
    EXPECT_TRUE(std::holds_alternative<std::string>(
        decodeScreenImage(std::vector<std::uint8_t>(file.begin(), file.begin() + 6))));
}

// ---- The built pictures ----

std::vector<std::uint8_t> builtImage(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(MORROWG1_PICTURE_DIR) / name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << name;
    return fileBytes(path);
}

PageBytes builtPage(const std::string& name) {
    return pageOfImageFile(std::filesystem::path(MORROWG1_PICTURE_DIR) / name);
}

// Whether a cell shows as plain black. The foreground colour does not matter, because codes 0, 32
// and 255 draw no pixels; a space with attribute 0x07 is blank, but with 0x1E it shows blue and
// counts as drawn. A blinking cell also counts as drawn.
bool blankOnBlack(const PageBytes& page, int row, int column) {
    const ScreenCell cell = cellAt(page, cellIndex(row, column));
    const bool blankGlyph = cell.character == 32 || cell.character == 0 || cell.character == 255;
    return blankGlyph && backgroundOf(cell.attribute) == 0 && !blinks(cell.attribute);
}

bool drawn(const PageBytes& page, int row, int column) {
    return !blankOnBlack(page, row, column);
}

TEST(BuiltPicturesTest, AreFullPagesMatchingTheirSource) {
    for (const std::string name : {"zor1", "zor2", "zor3"}) {
        const auto file = builtImage(name + ".bin");
        const std::string source =
            fileText(std::filesystem::path(MORROWG1_ART_DIR) / (name + ".art"));
        // Encoding the source again and comparing whole files catches a picture built from an
        // older source as well as a wrong header.
        EXPECT_EQ(file, encodeScreenImage(parsed(source))) << name;
    }
}

TEST(BuiltPicturesTest, TitleLeavesThePromptPlaceQuiet) {
    const PageBytes page = builtPage("zor1.bin");
    for (int column = 1; column <= 25; ++column) {
        EXPECT_TRUE(blankOnBlack(page, 23, column)) << "row 23, column " << column;
    }
    int drawnCells = 0;
    for (std::size_t cell = 0; cell < static_cast<std::size_t>(kCellCount); ++cell) {
        // Turns a cell index into a row and column from 1: cell 1999 is row 25, column 80. The
        // bool adds 0 or 1.
        drawnCells += drawn(page, static_cast<int>(cell) / 80 + 1, static_cast<int>(cell) % 80 + 1);
    }
    // The integer division gives 666 for 2000 cells, so at least 667 must be drawn.
    EXPECT_GT(drawnCells, kCellCount / 3) << "the title is mostly empty";
}

TEST(BuiltPicturesTest, StoryPictureFramesABlackTextBox) {
    const PageBytes page = builtPage("zor2.bin");
    // The inside of the box is 12 rows by 31 columns and must be black throughout, since one stray
    // glyph or coloured background would show in the text area.
    for (int row = 12; row <= 23; ++row) {
        for (int column = 26; column <= 56; ++column) {
            EXPECT_TRUE(blankOnBlack(page, row, column)) << "row " << row << ", column " << column;
        }
    }
    // The frame hugs the box from outside: rows 11 and 24, columns 25 and 57.
    for (int column = 25; column <= 57; ++column) {
        EXPECT_TRUE(drawn(page, 11, column)) << "top edge, column " << column;
        EXPECT_TRUE(drawn(page, 24, column)) << "bottom edge, column " << column;
    }
    // The corners belong to both loops, so a missing corner is reported for a horizontal and for a
    // vertical edge.
    for (int row = 11; row <= 24; ++row) {
        EXPECT_TRUE(drawn(page, row, 25)) << "left edge, row " << row;
        EXPECT_TRUE(drawn(page, row, 57)) << "right edge, row " << row;
    }
}

TEST(BuiltPicturesTest, ClosingPictureIsDrawn) {
    const PageBytes page = builtPage("zor3.bin");
    int drawnCells = 0;
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= kPageColumns; ++column) {
            drawnCells += drawn(page, row, column);
        }
    }
    EXPECT_GT(drawnCells, kCellCount / 3);
}

// A stray high background digit in a source makes a cell blink on the PC;
// none of the pictures means to.
TEST(BuiltPicturesTest, NoCellBlinks) {
    for (const std::string name : {"zor1", "zor2", "zor3"}) {
        const PageBytes page = builtPage(name + ".bin");
        for (int row = 1; row <= kPageRows; ++row) {
            for (int column = 1; column <= kPageColumns; ++column) {
                EXPECT_FALSE(blinks(cellAt(page, cellIndex(row, column)).attribute))
                    << name << ", row " << row << ", column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace morrowg1::picture
