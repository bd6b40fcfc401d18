// SAUCE: the 128-byte record, and the optional block of comment lines before
// it, that the art scene appends to a picture to say what it is and how it is
// shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/picture/Bytes.h"

namespace morrowg1::picture {

enum class LetterSpacing : std::uint8_t { unspecified = 0, eightPixels = 1, ninePixels = 2 };

// The kinds of data a record can describe; only those the tool reads or writes.
enum class SauceDataType : std::uint8_t { none = 0, character = 1, binaryText = 5, xBin = 6 };
inline constexpr std::uint8_t kSauceAnsiFileType = 1;

// Text fields are code page 437, without the padding they are stored with.
struct SauceRecord {
    std::string title;
    std::string author;
    std::string group;
    std::string date;  // CCYYMMDD
    std::vector<std::string> comments;
    std::uint8_t dataType = 0;
    std::uint8_t fileType = 0;
    std::uint16_t typeInfo1 = 0;  // width for character data and XBin
    std::uint16_t typeInfo2 = 0;  // lines
    std::uint16_t typeInfo3 = 0;
    std::uint16_t typeInfo4 = 0;
    bool iceColours = false;
    LetterSpacing letterSpacing = LetterSpacing::unspecified;
    std::uint8_t aspectRatio = 0;  // the two bits as found
    std::string fontName;

    friend bool operator==(const SauceRecord&, const SauceRecord&) = default;
};

inline constexpr std::uint8_t kEndOfFileByte = 0x1A;
// The largest width or height the record's 16-bit fields hold.
inline constexpr int kLargestSauceNumber = 65535;
inline constexpr std::size_t kSauceRecordBytes = 128;
inline constexpr std::size_t kSauceCommentBytes = 64;
inline constexpr std::size_t kSauceTitleBytes = 35;
inline constexpr std::size_t kSauceNameBytes = 20;
inline constexpr std::size_t kSauceFontNameBytes = 22;

// A file cut into what comes before the SAUCE block (and the end-of-file
// byte in front of it) and the record itself.
struct SauceSplit {
    ByteView content;
    std::optional<SauceRecord> sauce;
};

// Any bytes at all: a record that is not there or not whole leaves the file as
// it is; a comment block that does not match its count is left out.
SauceSplit splitSauce(ByteView file);

// The end-of-file byte, the comment block when there are comments, and the
// record, with the file size counted from what the file held before.
void appendSauce(Bytes& file, const SauceRecord& record);

}  // namespace morrowg1::picture
