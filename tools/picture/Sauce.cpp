/*
 * Translates between a SauceRecord and the bytes at the end of a picture file. splitSauce works
 * backwards from the end of the file: first the record, then the comment block its count promises,
 * then the end-of-file byte, and what is left is the picture. appendSauce writes the same parts
 * front to back. The reader goes by offsets and the writer by the order of its appends, so a
 * change to one layout must be made in the other too.
 */
#include "tools/picture/Sauce.h"

#include <algorithm>
#include <string_view>

namespace morrowg1::picture {

namespace {

constexpr std::string_view kRecordId = "SAUCE";
constexpr std::string_view kVersion = "00";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kDateBytes = 8;
// The count is stored in a single byte.
constexpr std::size_t kMaximumComments = 255;

// Offsets within the record.
constexpr std::size_t kTitleAt = 7;
// Each text field starts where the one before it ends: 7 + 35 = 42, 42 + 20 = 62, 62 + 20 = 82.
// The date ends at 90, and the four bytes up to 94 are the file size, which is written but not
// read back.
constexpr std::size_t kAuthorAt = 42;
constexpr std::size_t kGroupAt = 62;
constexpr std::size_t kDateAt = 82;
constexpr std::size_t kDataTypeAt = 94;
constexpr std::size_t kFileTypeAt = 95;
constexpr std::size_t kTypeInfo1At = 96;
constexpr std::size_t kTypeInfo2At = 98;
constexpr std::size_t kTypeInfo3At = 100;
constexpr std::size_t kTypeInfo4At = 102;
constexpr std::size_t kCommentCountAt = 104;
constexpr std::size_t kFlagsAt = 105;
constexpr std::size_t kFontNameAt = 106;

// Bit 0 of the flags is iCE colours, bits 1 and 2 are the letter spacing, bits 3 and 4 the aspect
// ratio.
constexpr std::uint8_t kIceFlag = 0x01;
constexpr int kLetterSpacingShift = 1;
constexpr int kAspectRatioShift = 3;
constexpr std::uint8_t kTwoBits = 0x03;

bool startsWithId(ByteView bytes, std::string_view id) {
    return bytes.size() >= id.size() && std::equal(id.begin(), id.end(), bytes.begin());
}

// Writers pad with spaces or with NULs and some leave garbage after a NUL,
// so the text ends at the first NUL and loses its trailing spaces.
std::string textField(ByteView record, std::size_t offset, std::size_t size) {
    // subspan does not check its range, so the caller must know that the field lies within the
    // bytes.
    const ByteView field = record.subspan(offset, size);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    std::string text(field.begin(), end);
    // For a field that is empty or all spaces the search gives npos, and npos + 1 wraps to 0, so
    // the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Adds exactly `size` bytes whatever the length of the text, cutting or padding it; the fixed
// offsets of the record depend on this.
void appendText(Bytes& bytes, std::string_view text, std::size_t size, char padding) {
    const std::string_view kept = text.substr(0, size);
    bytes.insert(bytes.end(), kept.begin(), kept.end());
    bytes.insert(bytes.end(), size - kept.size(), static_cast<std::uint8_t>(padding));
}

// Needs all 128 bytes: the last field starts at 106 and is 22 long. The comments lie outside the
// record, so splitSauce adds them.
SauceRecord decodeRecord(ByteView record) {
    SauceRecord sauce;
    sauce.title = textField(record, kTitleAt, kSauceTitleBytes);
    sauce.author = textField(record, kAuthorAt, kSauceNameBytes);
    sauce.group = textField(record, kGroupAt, kSauceNameBytes);
    sauce.date = textField(record, kDateAt, kDateBytes);
    sauce.dataType = record[kDataTypeAt];
    sauce.fileType = record[kFileTypeAt];
    sauce.typeInfo1 = wordAt(record, kTypeInfo1At);
    sauce.typeInfo2 = wordAt(record, kTypeInfo2At);
    sauce.typeInfo3 = wordAt(record, kTypeInfo3At);
    sauce.typeInfo4 = wordAt(record, kTypeInfo4At);
    const std::uint8_t flags = record[kFlagsAt];
    sauce.iceColours = (flags & kIceFlag) != 0;
    // Flags of 0x0D, binary 01101, give iCE colours on, a spacing of 2 (nine pixels) and an aspect
    // ratio of 1.
    const int spacing = (flags >> kLetterSpacingShift) & kTwoBits;
    // The fourth value is not defined; such a record says nothing about it.
    sauce.letterSpacing =
        spacing == 3 ? LetterSpacing::unspecified : static_cast<LetterSpacing>(spacing);
    sauce.aspectRatio = (flags >> kAspectRatioShift) & kTwoBits;
    // TInfoS is a C string: its last byte is the NUL, even where a writer
    // left a character there.
    sauce.fontName = textField(record, kFontNameAt, kSauceFontNameBytes - 1);
    return sauce;
}

// Packs the bits decodeRecord unpacks. The aspect ratio is masked so that a larger value cannot
// reach the bits above its own.
std::uint8_t flagsOf(const SauceRecord& sauce) {
    return static_cast<std::uint8_t>(
        (sauce.iceColours ? kIceFlag : 0) |
        (static_cast<std::uint8_t>(sauce.letterSpacing) << kLetterSpacingShift) |
        ((sauce.aspectRatio & kTwoBits) << kAspectRatioShift));
}

}  // namespace

SauceSplit splitSauce(ByteView file) {
    if (file.size() < kSauceRecordBytes) {
        return {file, std::nullopt};
    }
    const std::size_t recordAt = file.size() - kSauceRecordBytes;
    const ByteView record = file.subspan(recordAt);
    if (!startsWithId(record, kRecordId)) {
        return {file, std::nullopt};
    }
    SauceRecord sauce = decodeRecord(record);
    std::size_t contentEnd = recordAt;
    const std::size_t commentCount = record[kCommentCountAt];
    // Two comments make a block of 5 + 2 * 64 = 133 bytes.
    const std::size_t blockBytes = kCommentId.size() + commentCount * kSauceCommentBytes;
    // The size is compared before the subtraction, which would wrap round for a file too short to
    // hold the block.
    if (commentCount > 0 && recordAt >= blockBytes &&
        startsWithId(file.subspan(recordAt - blockBytes), kCommentId)) {
        contentEnd = recordAt - blockBytes;
        const ByteView lines = file.subspan(contentEnd + kCommentId.size());
        for (std::size_t line = 0; line < commentCount; ++line) {
            sauce.comments.push_back(
                textField(lines, line * kSauceCommentBytes, kSauceCommentBytes));
        }
    }
    // The end-of-file byte belongs to the record, not to the picture.
    if (contentEnd > 0 && file[contentEnd - 1] == kEndOfFileByte) {
        --contentEnd;
    }
    // The content is a view into the caller's bytes and is valid only as long as they are; the
    // record holds its own strings.
    return {file.first(contentEnd), std::move(sauce)};
}

void appendSauce(Bytes& file, const SauceRecord& record) {
    // Taken before anything is appended, so that the size stored is the picture's alone.
    const auto contentSize = static_cast<std::uint32_t>(file.size());
    file.push_back(kEndOfFileByte);
    // Comments past the 255th are dropped, which keeps the stored count equal to the lines
    // written.
    const std::size_t commentCount = std::min(record.comments.size(), kMaximumComments);
    if (commentCount > 0) {
        appendText(file, kCommentId, kCommentId.size(), ' ');
        for (std::size_t line = 0; line < commentCount; ++line) {
            appendText(file, record.comments[line], kSauceCommentBytes, ' ');
        }
    }
    appendText(file, kRecordId, kRecordId.size(), ' ');
    appendText(file, kVersion, kVersion.size(), ' ');
    appendText(file, record.title, kSauceTitleBytes, ' ');
    appendText(file, record.author, kSauceNameBytes, ' ');
    appendText(file, record.group, kSauceNameBytes, ' ');
    appendText(file, record.date, kDateBytes, ' ');
    appendDoubleWord(file, contentSize);
    file.push_back(record.dataType);
    file.push_back(record.fileType);
    appendWord(file, record.typeInfo1);
    appendWord(file, record.typeInfo2);
    appendWord(file, record.typeInfo3);
    appendWord(file, record.typeInfo4);
    file.push_back(static_cast<std::uint8_t>(commentCount));
    file.push_back(flagsOf(record));
    // TInfoS is a C string: NUL-padded, unlike the other text fields.
    const std::string_view fontName =
        std::string_view(record.fontName).substr(0, kSauceFontNameBytes - 1);
    // The name was cut to 21 bytes, so at least one NUL follows it.
    appendText(file, fontName, kSauceFontNameBytes, '\0');
}

}  // namespace morrowg1::picture
