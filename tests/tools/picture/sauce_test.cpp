// The SAUCE record: found or not at the end of any bytes, its fields read
// through the NULs and garbage that writers leave, and written back whole.
#include "tools/picture/Sauce.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"
#include "tests/tools/picture/PictureSamples.h"

namespace morrowg1::picture {
namespace {

// The title follows the record's five-letter id and two version digits: 5 + 2 = 7.
constexpr std::size_t kTitleAt = 7;

struct NoRecordCase {
    const char* name;
    Bytes file;

    friend void PrintTo(const NoRecordCase& noRecord, std::ostream* out) { *out << noRecord.name; }
};

// A record is looked for 128 bytes before the end, so one missing byte moves its id out of place.
// The bytes must not be empty.
Bytes withoutItsLastByte(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

Bytes recordIdMisspelt(Bytes bytes) {
    // The record is the last 128 bytes and starts with its id, so this turns SAUCE into sAUCE.
    // Fewer than 128 bytes would put the index out of range.
    bytes[bytes.size() - 128] = 's';
    return bytes;
}

class NoRecordTest : public testing::TestWithParam<NoRecordCase> {};

TEST_P(NoRecordTest, TheWholeFileIsContent) {
    const Bytes& file = GetParam().file;
    const SauceSplit split = splitSauce(file);
    EXPECT_FALSE(split.sauce.has_value());
    EXPECT_EQ(split.content.size(), file.size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoRecordTest,
    testing::Values(NoRecordCase{"Empty", {}},
                    NoRecordCase{"ShorterThanARecord", bytesOf("SAUCE00")},
                    NoRecordCase{"RecordCutShort",
                                 withoutItsLastByte(withSauce(bytesOf("AB"), {}))},
                    NoRecordCase{"IdMisspelt", recordIdMisspelt(withSauce(bytesOf("AB"), {}))},
                    NoRecordCase{"PlainText", Bytes(300, 'x')}),
    console::caseName);

TEST(SauceTest, ReadsTheFieldsThatShapeThePicture) {
    // Flags 0x09 are binary 01001: bit 0 turns iCE colours on, bits 1 and 2 are clear and leave
    // the spacing unspecified, and bits 3 and 4 hold the aspect ratio, 1.
    const SauceSplit split = splitSauce(withSauce(
        bytesOf("AB"), {.dataType = 5, .fileType = 40, .width = 0, .lines = 0, .flags = 0x09}));
    ASSERT_TRUE(split.sauce.has_value());
    EXPECT_EQ(split.content.size(), 2u);
    EXPECT_EQ(split.sauce->dataType, 5);
    EXPECT_EQ(split.sauce->fileType, 40);
    EXPECT_TRUE(split.sauce->iceColours);
    EXPECT_EQ(split.sauce->letterSpacing, LetterSpacing::unspecified);
    EXPECT_EQ(split.sauce->aspectRatio, 1);
    EXPECT_EQ(split.sauce->fontName, "IBM VGA");
}

struct SpacingCase {
    const char* name;
    std::uint8_t flags;
    LetterSpacing spacing;

    friend void PrintTo(const SpacingCase& spacingCase, std::ostream* out) {
        *out << spacingCase.name;
    }
};

class LetterSpacingTest : public testing::TestWithParam<SpacingCase> {};

TEST_P(LetterSpacingTest, ComesFromBitsOneAndTwo) {
    const SauceSplit split = splitSauce(withSauce(bytesOf("A"), {.flags = GetParam().flags}));
    ASSERT_TRUE(split.sauce.has_value());
    EXPECT_EQ(split.sauce->letterSpacing, GetParam().spacing);
}

// The spacing is (flags >> 1) & 3: 0x02 gives 1 and 0x04 gives 2, while 0x06 gives 3, which is
// read as unspecified. 0x05 gives 2 again, as the iCE bit is shifted out.
INSTANTIATE_TEST_SUITE_P(Flags, LetterSpacingTest,
                         testing::Values(SpacingCase{"None", 0x00, LetterSpacing::unspecified},
                                         SpacingCase{"Eight", 0x02, LetterSpacing::eightPixels},
                                         SpacingCase{"Nine", 0x04, LetterSpacing::ninePixels},
                                         SpacingCase{"Undefined", 0x06, LetterSpacing::unspecified},
                                         SpacingCase{"NineWithIce", 0x05,
                                                     LetterSpacing::ninePixels}),
                         console::caseName);

TEST(SauceTest, TextFieldsEndAtTheirFirstNulAndLoseTheirPadding) {
    Bytes file = withSauce(bytesOf("A"), {.title = "Castle   "});
    // Castle is six letters long, so the NUL goes to title + 6. Trimming spaces from the end alone
    // would stop at the z and keep the garbage.
    const std::size_t title = file.size() - 128 + kTitleAt;
    // A writer that pads with NULs and leaves garbage behind them.
    file[title + 6] = 0;
    file[title + 7] = 0xDB;
    file[title + 8] = 'z';
    const SauceSplit split = splitSauce(file);
    ASSERT_TRUE(split.sauce.has_value());
    EXPECT_EQ(split.sauce->title, "Castle");
}

TEST(SauceTest, CodePage437TextIsKeptAsItsBytes) {
    const SauceSplit split = splitSauce(withSauce(bytesOf("A"), {.title = "\x80\xE1\xDB"}));
    ASSERT_TRUE(split.sauce.has_value());
    EXPECT_EQ(split.sauce->title, "\x80\xE1\xDB");
}

TEST(SauceTest, CommentsAreReadAndLeftOutOfTheContent) {
    // Two comments take 5 + 2 * 64 = 133 bytes ahead of the record. They must not count as
    // content, and they come back without their padding.
    const SauceSplit split =
        splitSauce(withSauce(bytesOf("AB"), {.comments = {"drawn for the intro", "x"}}));
    ASSERT_TRUE(split.sauce.has_value());
    EXPECT_EQ(split.content.size(), 2u);
    EXPECT_EQ(split.sauce->comments, (std::vector<std::string>{"drawn for the intro", "x"}));
}

TEST(SauceTest, ACommentCountWithoutItsBlockKeepsTheContent) {
    Bytes file = withSauce(bytesOf("AB"), {});
    // Byte 104 of the record counts the comment lines. Three would need a block of 5 + 3 * 64 =
    // 197 bytes; none is there, so the count is disregarded and the content keeps its 2 bytes.
    file[file.size() - 128 + 104] = 3;
    const SauceSplit split = splitSauce(file);
    ASSERT_TRUE(split.sauce.has_value());
    EXPECT_TRUE(split.sauce->comments.empty());
    EXPECT_EQ(split.content.size(), 2u);
}

TEST(SauceTest, ACommentCountLargerThanTheFileIsIgnored) {
    Bytes file = withSauce(Bytes{}, {.endOfFileByte = false});
    // The record is the whole file here, so its byte 104 is the file's too. 255 comments would
    // need 5 + 255 * 64 = 16325 bytes ahead of it, and an unsigned start offset would wrap round.
    file[104] = 255;
    const SauceSplit split = splitSauce(file);
    ASSERT_TRUE(split.sauce.has_value());
    EXPECT_TRUE(split.sauce->comments.empty());
}

TEST(SauceTest, WrittenFieldsArePaddedCp437WithTheSizeOfTheContent) {
    SauceRecord record;
    record.title = "Zor \xDB";
    record.author = std::string(30, 'a');  // longer than its 20 bytes
    record.comments = {"one"};
    record.dataType = 1;
    record.fileType = 1;
    record.typeInfo1 = 80;
    record.typeInfo2 = 25;
    record.iceColours = true;
    record.letterSpacing = LetterSpacing::ninePixels;
    record.fontName = "IBM VGA";
    Bytes file = bytesOf("ABC");
    appendSauce(file, record);

    // Content, the 0x1A byte, the comment id, one comment line and the record: 201 bytes.
    ASSERT_EQ(file.size(), 3u + 1u + 5u + 64u + 128u);
    EXPECT_EQ(file[3], 0x1A);
    const std::string written(file.begin(), file.end());
    EXPECT_EQ(written.substr(4, 5), "COMNT");
    EXPECT_EQ(written.substr(9, 64), "one" + std::string(61, ' '));
    const std::string sauce = written.substr(written.size() - 128);
    EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
    EXPECT_EQ(sauce.substr(7, 35), "Zor \xDB" + std::string(30, ' '));
    EXPECT_EQ(sauce.substr(42, 20), std::string(20, 'a'));
    // The size is little-endian and counts the 3 bytes of content, not the 0x1A or the comments.
    // The length 4 is given because the string holds NULs.
    EXPECT_EQ(sauce.substr(90, 4), std::string("\x03\x00\x00\x00", 4));
    EXPECT_EQ(static_cast<std::uint8_t>(sauce[104]), 1);
    // 1 for iCE colours plus 2 << 1 for nine pixels.
    EXPECT_EQ(static_cast<std::uint8_t>(sauce[105]), 0x05);
    // The font name is padded with NULs, the title and the comment with spaces.
    EXPECT_EQ(sauce.substr(106, 22), "IBM VGA" + std::string(15, '\0'));

    const SauceSplit split = splitSauce(file);
    ASSERT_TRUE(split.sauce.has_value());
    EXPECT_EQ(split.content.size(), 3u);
    // The file holds 20 of the author's 30 letters, so the record is cut to match before it is
    // compared as a whole.
    record.author.resize(20);
    EXPECT_EQ(*split.sauce, record);
}

}  // namespace
}  // namespace morrowg1::picture
