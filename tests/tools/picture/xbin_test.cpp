// XBin from hand-made files: the header, palette, font and each kind of
// compressed run; the files it refuses; and what the writer puts down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/tools/picture/PictureSamples.h"
#include "tools/picture/Formats.h"

namespace morrowg1::picture {
namespace {

// These five are bits of the header's last byte and are combined with |.
constexpr std::uint8_t kPaletteFlag = 0x01;
constexpr std::uint8_t kFontFlag = 0x02;
constexpr std::uint8_t kCompressedFlag = 0x04;
constexpr std::uint8_t kNonBlinkFlag = 0x08;
constexpr std::uint8_t kWideFontFlag = 0x10;

Bytes xbinHeader(std::uint16_t width, std::uint16_t height, std::uint8_t fontHeight,
                 std::uint8_t flags) {
    // Five signature bytes, then zeros up to 11. The resize must come before putWord, which writes
    // at offsets 5 and 7, inside the header.
    Bytes header = bytesOf("XBIN\x1a");
    header.resize(11);
    putWord(header, 5, width);
    putWord(header, 7, height);
    header[9] = fontHeight;
    header[10] = flags;
    return header;
}

Bytes joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<ScreenCell> cellsOf(const Picture& picture) {
    return picture.cells;
}

TEST(XBinReaderTest, ReadsRawCells) {
    // The literal is split after each attribute because a \x escape takes in every hex digit that
    // follows: joined up, the b after \x01 would become part of the number.
    const Picture picture =
        pictureFrom(readXBin(joined(xbinHeader(2, 2, 16, 0), bytesOf("a\x01"
                                                                     "b\x02"
                                                                     "c\x03"
                                                                     "d\x84"))));
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 2);
    // The flag for non-blink mode is not set. The attribute 0x84 still keeps its top bit, as the
    // mode does not change the cells.
    EXPECT_FALSE(picture.iceColours);
    EXPECT_EQ(cellsOf(picture),
              (std::vector<ScreenCell>{{'a', 1}, {'b', 2}, {'c', 3}, {'d', 0x84}}));
}

TEST(XBinReaderTest, ReadsEveryKindOfRun) {
    // Two cells each: raw, one character, one attribute, one cell.
    const Bytes runs = {0x01, 'a', 1,   'b', 2,  //
                        0x41, 'c', 3,   4,       //
                        0x81, 5,   'd', 'e',     //
                        0xC1, 'f', 6};
    const Picture picture =
        pictureFrom(readXBin(joined(xbinHeader(8, 1, 16, kCompressedFlag), runs)));
    EXPECT_EQ(cellsOf(picture),
              (std::vector<ScreenCell>{
                  {'a', 1}, {'b', 2}, {'c', 3}, {'c', 4}, {'d', 5}, {'e', 5}, {'f', 6}, {'f', 6}}));
}

TEST(XBinReaderTest, TakesRunsThatCrossTheEndOfARow) {
    // 0xC3 is kind 3 with 3 + 1 = 4 cells, which fill both rows of two.
    const Picture picture = pictureFrom(
        readXBin(joined(xbinHeader(2, 2, 16, kCompressedFlag), Bytes{0xC3, 'x', 0x1F})));
    EXPECT_EQ(cellsOf(picture), std::vector<ScreenCell>(4, ScreenCell{'x', 0x1F}));
}

TEST(XBinReaderTest, KeepsPaletteFontAndNonBlinkMode) {
    Bytes palette(48);
    for (std::size_t index = 0; index < palette.size(); ++index) {
        // The index is at most 47 and fits in six bits, so a reader that drops the top two gets it
        // back: 47 is stored as 0xEF and read as 47.
        palette[index] = static_cast<std::uint8_t>(index | 0xC0);  // only six bits count
    }
    // One byte for each of the 8 rows of 256 glyphs, 2048 bytes in all.
    const Bytes font(256 * 8, 0x55);
    // The order is fixed: header, palette, font, then cells. A part read with the wrong size would
    // shift everything after it.
    const Bytes file = joined(
        joined(joined(xbinHeader(1, 1, 8, kPaletteFlag | kFontFlag | kNonBlinkFlag), palette),
               font),
        Bytes{'z', 0x9F});
    const Picture picture = pictureFrom(readXBin(file));
    ASSERT_TRUE(picture.palette.has_value());
    EXPECT_EQ((*picture.palette)[47], 47);
    ASSERT_TRUE(picture.font.has_value());
    EXPECT_EQ(picture.font->height, 8);
    EXPECT_EQ(picture.font->glyphs, font);
    EXPECT_TRUE(picture.iceColours);
    EXPECT_EQ(cellsOf(picture), (std::vector<ScreenCell>{{'z', 0x9F}}));
}

TEST(XBinReaderTest, AWideFontHas512Glyphs) {
    // 512 glyphs of 16 bytes make 8192 bytes before the one cell.
    const Bytes file = joined(
        joined(xbinHeader(1, 1, 16, kFontFlag | kWideFontFlag), Bytes(512 * 16, 1)), Bytes{'z', 7});
    const Picture picture = pictureFrom(readXBin(file));
    ASSERT_TRUE(picture.font.has_value());
    EXPECT_EQ(picture.font->glyphs.size(), 512u * 16u);
}

struct BrokenXBin {
    const char* name;
    Bytes file;

    friend void PrintTo(const BrokenXBin& broken, std::ostream* out) { *out << broken.name; }
};

class BrokenXBinTest : public testing::TestWithParam<BrokenXBin> {};

TEST_P(BrokenXBinTest, IsRefusedWithAReason) {
    const ReadResult result = readXBin(GetParam().file);
    // std::get below throws if the result holds a picture, so the test must stop here first.
    ASSERT_TRUE(std::holds_alternative<FormatFailure>(result));
    EXPECT_FALSE(std::get<FormatFailure>(result).reason.empty());
}

// Most of the short files miss by little: 47 palette bytes of 48, or 4095 font bytes of 256 * 16 =
// 4096. FontTooTall has its whole font and its cell, so the height of 33 is the one reason to
// refuse it. In RunPastTheLastCell, 0xC1 stands for two cells in a picture of one. In RunCutShort,
// 0x03 promises four raw cells and one and a half follow. MoreCellsThanItsBytesHold has a single
// run, 0xFF, which gives 64 cells of the 16,777,216 claimed.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenXBinTest,
    testing::Values(
        BrokenXBin{"Empty", {}},
        BrokenXBin{"NotAnXBin", bytesOf("XBOX\x1a"
                                        "123456789")},
        BrokenXBin{"HeaderCutShort", bytesOf("XBIN\x1a\x01")},
        BrokenXBin{"NoCells", xbinHeader(0, 25, 16, 0)},
        BrokenXBin{"RawCellsCutShort", joined(xbinHeader(2, 1, 16, 0), Bytes{'a', 1, 'b'})},
        BrokenXBin{"PaletteCutShort", joined(xbinHeader(1, 1, 16, kPaletteFlag), Bytes(47))},
        BrokenXBin{"FontCutShort", joined(xbinHeader(1, 1, 16, kFontFlag), Bytes(4095))},
        BrokenXBin{"FontWithoutHeight", joined(xbinHeader(1, 1, 0, kFontFlag), Bytes(2, 0))},
        BrokenXBin{"FontTooTall", joined(xbinHeader(1, 1, 33, kFontFlag), Bytes(256 * 33 + 2))},
        BrokenXBin{"RunPastTheLastCell",
                   joined(xbinHeader(1, 1, 16, kCompressedFlag), Bytes{0xC1, 'a', 1})},
        BrokenXBin{"RunCutShort",
                   joined(xbinHeader(4, 1, 16, kCompressedFlag), Bytes{0x03, 'a', 1, 'b'})},
        BrokenXBin{"TooManyCells", xbinHeader(65535, 65535, 16, kCompressedFlag)},
        // A header's claim alone, 16 M cells, before a picture is made for it.
        BrokenXBin{"MoreCellsThanItsBytesHold",
                   joined(xbinHeader(4096, 4096, 16, kCompressedFlag), Bytes{0xFF, 'a', 1})}),
    console::caseName);

TEST(XBinWriterTest, WritesAHeaderWithFontHeight16AndCompressedRows) {
    Picture picture = blankPicture(80, 2);
    picture.iceColours = true;
    const Bytes file = std::get<PictureWriting>(writeXBin(picture)).bytes;
    const Bytes header = xbinHeader(80, 2, 16, kCompressedFlag | kNonBlinkFlag);
    // std::equal reads as many bytes from the file as the header has, so the file must be at least
    // that long.
    ASSERT_GE(file.size(), header.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
    // Each row of 80 equal cells: a run of 64 and one of 16, never one
    // across the rows.
    const Bytes rows = {0xFF, ' ', 7, 0xCF, ' ', 7, 0xFF, ' ', 7, 0xCF, ' ', 7};
    // Neither palette nor font is written, so the runs start right after the 11 header bytes. 0xFF
    // is 63 + 1 = 64 cells and 0xCF is 15 + 1 = 16, together one row of 80.
    EXPECT_EQ(Bytes(file.begin() + 11, file.end()), rows);
}

TEST(XBinWriterTest, EachKindOfRunIsUsedWhereItSaves) {
    Picture picture = blankPicture(9, 1);
    // Nine cells for the 9 by 1 picture: three share a character, three an attribute, one stands
    // alone and two are equal.
    picture.cells = {{'a', 1}, {'a', 2}, {'a', 3}, {'b', 4}, {'c', 4},
                     {'d', 4}, {'e', 5}, {'f', 6}, {'f', 6}};
    const Bytes file = std::get<PictureWriting>(writeXBin(picture)).bytes;
    // 0x42 covers the three a cells, 0x82 the three with attribute 4, 0x00 the single e and 0xC1
    // the two f cells. That is 16 bytes, where the cells alone would take 18 uncompressed.
    const Bytes runs = {0x42, 'a', 1, 2, 3, 0x82, 4, 'b', 'c', 'd', 0x00, 'e', 5, 0xC1, 'f', 6};
    EXPECT_EQ(Bytes(file.begin() + 11, file.end()), runs);
}

}  // namespace
}  // namespace morrowg1::picture
