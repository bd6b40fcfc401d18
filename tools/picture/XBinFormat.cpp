// XBin: an 11-byte header, then an optional palette and font, then the cells,
// raw or compressed row by row.
#include <algorithm>
#include <string>
#include <string_view>

#include "tools/picture/Formats.h"
#include "tools/picture/KeptDetails.h"
#include "tools/picture/SauceDescription.h"
#include "tools/picture/XBinCompression.h"

namespace morrowg1::picture {

namespace {

constexpr std::string_view kXBinId = "XBIN";
constexpr std::size_t kHeaderBytes = 11;
// The id fills bytes 0 to 3 and the end-of-file byte that writeXBin adds is byte 4, so the width
// starts at 5.
constexpr std::size_t kWidthAt = 5;
constexpr std::size_t kHeightAt = 7;
constexpr std::size_t kFontHeightAt = 9;
constexpr std::size_t kFlagsAt = 10;
constexpr std::size_t kPaletteBytes = 48;
constexpr int kStandardFontHeight = 16;
constexpr int kTallestFont = 32;
constexpr std::size_t kCharacters = 256;
constexpr std::uint8_t kLowestSixBits = 0x3F;
constexpr int kLargestXBinSide = 65535;
// A compressed run of 64 cells takes 3 bytes at least: no file's cells
// unpack to more than this many a byte.
constexpr std::size_t kMostCellsPerCompressedByte = 22;

enum Flag : std::uint8_t {
    hasPalette = 0x01,
    hasFont = 0x02,
    compressed = 0x04,
    nonBlink = 0x08,
    has512Characters = 0x10,
};

// The fields as the file gives them, before checks: a side may be 0, and the font height counts
// only when hasFont is set.
struct Header {
    int width = 0;
    int height = 0;
    int fontHeight = 0;
    std::uint8_t flags = 0;
};

// Before the picture is made: bytes too few for the cells the header claims.
std::optional<FormatFailure> tooFewBytes(std::size_t cellCount, std::size_t dataBytes,
                                         std::uint8_t flags) {
    // An early estimate, not proof: dataBytes also counts a palette, a font and whatever follows
    // the cells, and the division rounds down. For 80 x 25 = 2000 cells, raw data needs 4000
    // bytes, while compressed data passes from 2000 / 22 = 90 bytes on. readCells makes the exact
    // check.
    const bool isCompressed = (flags & compressed) != 0;
    if (isCompressed ? cellCount / kMostCellsPerCompressedByte > dataBytes
                     : cellCount * 2 > dataBytes) {
        return FormatFailure{"the header gives " + std::to_string(cellCount) +
                             " cells, more than the file's " + std::to_string(dataBytes) +
                             " bytes of cells can hold"};
    }
    return std::nullopt;
}

// `data` must start at the first cell and may run on past the last one. The number of cells to
// fill comes from the picture, which must already have its size; the header supplies the
// compression flag and the numbers for the message.
std::optional<FormatFailure> readCells(ByteView data, const Header& header, Picture& picture) {
    if ((header.flags & compressed) == 0) {
        const std::size_t needed = picture.cells.size() * 2;
        if (data.size() < needed) {
            return FormatFailure{"the image needs " + std::to_string(needed) +
                                 " bytes of cells but the file holds " +
                                 std::to_string(data.size())};
        }
        for (std::size_t index = 0; index < picture.cells.size(); ++index) {
            picture.cells[index] = {data[index * 2], data[index * 2 + 1]};
        }
        return std::nullopt;
    }
    // The count of bytes used is dropped, because readXBin looks for the SAUCE record in the whole
    // file and not from where the cells end.
    if (!decompressXBinCells(data, picture.cells)) {
        return FormatFailure{"the compressed cells do not make " + std::to_string(header.width) +
                             " x " + std::to_string(header.height) + " cells"};
    }
    return std::nullopt;
}

}  // namespace

// Settles the size before it makes the picture, then moves `position` over the palette and the
// font, each only if flagged, so that it stands at the first cell for readCells.
ReadResult readXBin(ByteView file) {
    // The length test must come first: the comparison reads four bytes, and the header fields are
    // then read at fixed offsets up to byte 10.
    if (file.size() < kHeaderBytes || !std::equal(kXBinId.begin(), kXBinId.end(), file.begin())) {
        return FormatFailure{"no XBin header (the file does not start with \"XBIN\")"};
    }
    const Header header{wordAt(file, kWidthAt), wordAt(file, kHeightAt), file[kFontHeightAt],
                        file[kFlagsAt]};
    // Widened before multiplying, since 65535 x 65535 = 4294836225 does not fit a 32-bit int.
    const std::size_t cellCount = static_cast<std::size_t>(header.width) * header.height;
    if (cellCount == 0) {
        return FormatFailure{"the XBin is " + std::to_string(header.width) + " x " +
                             std::to_string(header.height) + " and holds no picture"};
    }
    if (cellCount > kMaximumCells) {
        return FormatFailure{"the XBin is " + std::to_string(header.width) + " x " +
                             std::to_string(header.height) + ", more than the " +
                             std::to_string(kMaximumCells) + " cells this tool takes"};
    }
    if (auto failure = tooFewBytes(cellCount, file.size() - kHeaderBytes, header.flags)) {
        return *failure;
    }
    PictureReading reading{blankPicture(header.width, header.height), {}};
    Picture& picture = reading.picture;
    picture.iceColours = (header.flags & nonBlink) != 0;
    std::size_t position = kHeaderBytes;
    if ((header.flags & hasPalette) != 0) {
        // `position` never passes the file's end, so this subtraction cannot wrap; the font's
        // check below relies on the same.
        if (file.size() - position < kPaletteBytes) {
            return FormatFailure{"the palette ends early"};
        }
        VgaPalette palette{};
        // Keeps each component within 0 to 63: a stored 0xFF becomes 0x3F.
        std::transform(file.begin() + position, file.begin() + position + kPaletteBytes,
                       palette.begin(), [](std::uint8_t value) { return value & kLowestSixBits; });
        picture.palette = palette;
        position += kPaletteBytes;
    }
    if ((header.flags & hasFont) != 0) {
        if (header.fontHeight < 1 || header.fontHeight > kTallestFont) {
            return FormatFailure{"the font is " + std::to_string(header.fontHeight) +
                                 " pixels high; XBin allows 1 to 32"};
        }
        // One byte for each row of a glyph: 256 characters 16 rows high take 4096 bytes, and 512
        // take 8192.
        const std::size_t characters =
            (header.flags & has512Characters) != 0 ? 2 * kCharacters : kCharacters;
        const std::size_t fontBytes = characters * static_cast<std::size_t>(header.fontHeight);
        if (file.size() - position < fontBytes) {
            return FormatFailure{"the font ends early"};
        }
        picture.font = PictureFont{header.fontHeight,
                                   {file.begin() + position, file.begin() + position + fontBytes}};
        position += fontBytes;
    }
    if (auto failure = readCells(file.subspan(position), header, picture)) {
        return *failure;
    }
    picture.sauce = splitSauce(file).sauce;
    return reading;
}

// Appends the parts in the order readXBin expects them: header, palette, font, cells. The cells
// are compressed whatever the picture holds, and the compressed flag is set to match.
WriteResult writeXBin(const Picture& picture) {
    // Both sides are stored as 16-bit words, so the casts below would cut a larger number short.
    if (picture.width > kLargestXBinSide || picture.height > kLargestXBinSide) {
        return FormatFailure{"the picture is " + std::to_string(picture.width) + " x " +
                             std::to_string(picture.height) + "; XBin holds at most " +
                             std::to_string(kLargestXBinSide) + " columns and rows"};
    }
    // Built from the id rather than inserted into an empty vector, which
    // GCC 12 misreads as an overflow.
    PictureWriting writing{Bytes(kXBinId.begin(), kXBinId.end()), exactColoursNotKept(picture)};
    Bytes& out = writing.bytes;
    out.push_back(kEndOfFileByte);
    appendWord(out, static_cast<std::uint16_t>(picture.width));
    appendWord(out, static_cast<std::uint16_t>(picture.height));
    // The flags must be complete before their byte is pushed, as nothing goes back to change it.
    std::uint8_t flags = compressed;
    if (picture.iceColours) {
        flags |= nonBlink;
    }
    if (picture.palette) {
        flags |= hasPalette;
    }
    if (picture.font) {
        flags |= hasFont;
        // More bytes than 256 glyphs take means the larger set: at height 16, anything above 4096
        // bytes sets the flag.
        if (picture.font->glyphs.size() >
            kCharacters * static_cast<std::size_t>(picture.font->height)) {
            flags |= has512Characters;
        }
    }
    // The header has a font height even when no font follows; 16 is written then.
    out.push_back(
        static_cast<std::uint8_t>(picture.font ? picture.font->height : kStandardFontHeight));
    out.push_back(flags);
    if (picture.palette) {
        out.insert(out.end(), picture.palette->begin(), picture.palette->end());
    }
    if (picture.font) {
        out.insert(out.end(), picture.font->glyphs.begin(), picture.font->glyphs.end());
    }
    // As size_t, this also makes row * width below a size_t product: row 3 of an 80-column picture
    // starts at cell 240.
    const auto width = static_cast<std::size_t>(picture.width);
    for (int row = 0; row < picture.height; ++row) {
        compressXBinRow(std::span<const ScreenCell>(picture.cells.data() + row * width, width),
                        out);
    }
    // The SAUCE record goes last, after the cells, and only when the picture has a description to
    // carry.
    if (carriesDescription(picture.sauce)) {
        appendSauce(out, describeForSauce(picture, SauceDataType::xBin, 0,
                                          static_cast<std::uint16_t>(picture.width),
                                          static_cast<std::uint16_t>(picture.height)));
    }
    return writing;
}

}  // namespace morrowg1::picture
