// The raw screen dump, and how a .bin is told from a screen image file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/HandMadeScreenImage.h"
#include "tests/tools/picture/PictureSamples.h"
#include "tools/picture/FormatRegistry.h"
#include "tools/picture/Formats.h"

namespace morrowg1::picture {
namespace {

// Cell k gets a letter and attribute k mod 128, so the attribute tells which cell a reader put
// where, for up to 128 cells, and the blink bit stays clear.
Bytes rowsOfCells(std::size_t cells) {
    Bytes bytes;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        bytes.push_back(static_cast<std::uint8_t>('a' + cell % 26));
        bytes.push_back(static_cast<std::uint8_t>(cell % 128));
    }
    return bytes;
}

TEST(BinaryTextTest, RowsOf160Bytes) {
    const ReadResult result = readBinaryText(rowsOfCells(160));
    const Picture picture = pictureFrom(result);
    EXPECT_EQ(picture.width, 80);
    EXPECT_EQ(picture.height, 2);
    // Rows and columns count from 0 here, so (1, 0) is cell 80 of the dump: 80 mod 26 is 2, which
    // gives 'c' with attribute 80.
    EXPECT_EQ(picture.cell(1, 0), (ScreenCell{'a' + 80 % 26, 80}));
    EXPECT_TRUE(std::get<PictureReading>(result).warnings.empty());
}

TEST(BinaryTextTest, SauceGivesTheWidthInHalves) {
    // The width comes from fileType, in units of two columns: 20 means 40 columns, and 80 cells
    // then make two rows. Flag 1 turns on iceColours.
    const Bytes file = withSauce(
        rowsOfCells(80), {.dataType = 5, .fileType = 20, .width = 0, .lines = 0, .flags = 1});
    const Picture picture = pictureFrom(readBinaryText(file));
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 2);
    EXPECT_TRUE(picture.iceColours);
    EXPECT_EQ(picture.cell(1, 0).attribute, 40);
}

TEST(BinaryTextTest, ALastRowNotWholeIsPaddedWithAWarning) {
    // 81 cells and one more byte: a full row, one cell of the next, and a code without its
    // attribute.
    Bytes file = rowsOfCells(81);
    file.push_back('x');  // half a cell
    const ReadResult result = readBinaryText(file);
    const Picture picture = pictureFrom(result);
    EXPECT_EQ(picture.height, 2);
    // The half cell is dropped, not completed: a blank stands where 'x' would have been.
    EXPECT_EQ(picture.cell(1, 1), kBlankCell);
    EXPECT_FALSE(std::get<PictureReading>(result).warnings.empty());
}

TEST(BinaryTextTest, AnEmptyFileHoldsNoPicture) {
    EXPECT_TRUE(std::holds_alternative<FormatFailure>(readBinaryText(Bytes{})));
    // A single byte is less than one cell, so it is refused like an empty file.
    EXPECT_TRUE(std::holds_alternative<FormatFailure>(readBinaryText(bytesOf("x"))));
}

TEST(BinaryTextTest, AnOddWidthIsWrittenEvenWithARecord) {
    // The record counts columns in pairs, so width 3 cannot be stated; the writer widens the
    // picture to 4 and warns.
    const Picture picture = blankPicture(3, 1);
    const PictureWriting writing = std::get<PictureWriting>(writeBinaryText(picture));
    EXPECT_FALSE(writing.warnings.empty());
    const Picture back = pictureFrom(readBinaryText(writing.bytes));
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.height, 1);
}

struct BinCase {
    const char* name;
    Bytes file;
    bool screenImage;

    // gtest prints parameters through this; without it a failure would list the bytes of the file.
    friend void PrintTo(const BinCase& bin, std::ostream* out) { *out << bin.name; }
};

Bytes imageHeader(std::uint8_t marker, std::uint16_t segment, std::uint16_t length) {
    return console::HandMadeImageHeader{marker, segment, 0, length}.bytes();
}

// Adds count bytes of 0x20 as the data after a header; the cases vary count against the length
// that the header announces.
Bytes followedBy(Bytes bytes, std::size_t count) {
    bytes.resize(bytes.size() + count, 0x20);
    return bytes;
}

class BinContentTest : public testing::TestWithParam<BinCase> {};

TEST_P(BinContentTest, TheHeaderDecides) {
    const FormatRegistry formats = standardFormats();
    const PictureFormat* format = formats.forReading("picture.BIN", GetParam().file);
    // Must be fatal, because the next line reads through the pointer.
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->name, GetParam().screenImage ? "image" : "bin");
}

// The segment and the length decide, the marker does not. A length of 2 is enough if two bytes
// follow, while 4000 with only 3999 is taken as a raw dump. RawDump starts 'a', 0, 'b', so its
// segment word reads 0x6200, not 0xB800.
INSTANTIATE_TEST_SUITE_P(
    Files, BinContentTest,
    testing::Values(
        BinCase{"ScreenImage", followedBy(imageHeader(0xFD, 0xB800, 4000), 4000), true},
        BinCase{"AnyMarker", followedBy(imageHeader(0x00, 0xB800, 4000), 4000), true},
        BinCase{"ShortImageLength", followedBy(imageHeader(0xFD, 0xB800, 2), 2), true},
        BinCase{"LengthBeyondTheFile", followedBy(imageHeader(0xFD, 0xB800, 4000), 3999), false},
        BinCase{"OtherSegment", followedBy(imageHeader(0xFD, 0xB000, 4000), 4000), false},
        BinCase{"RawDump", rowsOfCells(2000), false},
        BinCase{"TooShortForAHeader", Bytes{0xFD, 0x00, 0xB8}, false}),
    console::caseName);

TEST(BinContentTest, ABinIsWrittenAsAScreenImage) {
    const FormatRegistry formats = standardFormats();
    // For writing there is no content to look at, so the name alone chooses, and .bin means a
    // screen image. An unknown ending gives a null pointer rather than a default format.
    ASSERT_NE(formats.forWritingTo("zor1.bin"), nullptr);
    EXPECT_EQ(formats.forWritingTo("zor1.bin")->name, "image");
    EXPECT_EQ(formats.forWritingTo("castle.ANS")->name, "ans");
    EXPECT_EQ(formats.forWritingTo("castle.xb")->name, "xb");
    EXPECT_EQ(formats.forWritingTo("zor1.art")->name, "source");
    EXPECT_EQ(formats.forWritingTo("castle.txt"), nullptr);
}

}  // namespace
}  // namespace morrowg1::picture
