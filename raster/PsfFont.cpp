/*
 * Reads a console font from bytes in memory. The magic picks one of two parsers; each checks its
 * header, copies the glyph bitmaps and then, if a flag says there is one, reads the Unicode table
 * behind them. That order is needed: the table's entries carry no glyph numbers, so its readers
 * count them off against the glyphs already read. The first fault ends the parse with a message in
 * place of the font.
 */
#include "raster/PsfFont.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/page/Utf8.h"

namespace morrowg1::raster {

namespace {

constexpr std::array<std::uint8_t, 2> kPsf1Magic = {0x36, 0x04};
constexpr std::array<std::uint8_t, 4> kPsf2Magic = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf1HeaderBytes = 4;
constexpr std::size_t kPsf2HeaderBytes = 32;
constexpr std::uint8_t kPsf1Has512Glyphs = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint16_t kPsf1EntryEnd = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;
constexpr std::uint8_t kPsf2EntryEnd = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;
// Bounds that no console font comes near; they keep a broken header from
// asking for gigabytes.
constexpr std::uint32_t kMostGlyphs = 65536;
// The largest glyph, 256 x 256, takes 8192 bytes, and 65536 of those are 536,870,912, so the sizes
// worked out from an accepted PSF2 header fit in 32 bits.
constexpr std::uint32_t kMostPixels = 256;

using Bytes = std::span<const std::uint8_t>;

// Goes from the last byte, the highest, down to the first: 0x34 0x12 gives 0x1234. Callers check
// beforehand that the bytes are there.
std::uint32_t littleEndianAt(Bytes bytes, std::size_t offset, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t index = width; index-- > 0;) {
        value = (value << 8) | bytes[offset + index];
    }
    return value;
}

template <std::size_t N>
bool startsWith(Bytes bytes, const std::array<std::uint8_t, N>& magic) {
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Copies the bitmaps, so the font does not depend on the input afterwards. Both parsers refuse a
// height of 0 first, as glyphBytes is a divisor here.
std::optional<std::string> readGlyphs(Bytes bytes, std::size_t offset, std::size_t count,
                                      PsfFont& font) {
    const std::size_t glyphBytes = font.bytesPerRow * static_cast<std::size_t>(font.height);
    // The first test keeps the subtraction from wrapping round, and dividing what is left avoids a
    // product that could overflow. 256 glyphs of 16 bytes need 4096 bytes behind the offset.
    if (bytes.size() < offset || (bytes.size() - offset) / glyphBytes < count) {
        return "the font is cut short: " + std::to_string(count) + " glyphs of " +
               std::to_string(glyphBytes) + " bytes do not fit";
    }
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
        const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(offset + glyph * glyphBytes);
        font.glyphs.emplace_back(start, start + static_cast<std::ptrdiff_t>(glyphBytes));
    }
    return std::nullopt;
}

void nameGlyph(PsfFont& font, char32_t character, std::size_t glyph) {
    // try_emplace leaves an existing entry alone, so the lowest glyph naming a character wins.
    font.glyphOfCharacter.try_emplace(character, glyph);
}

// One 16-bit code unit a character; a sequence (combining forms) is skipped.
std::optional<std::string> readPsf1Table(Bytes bytes, std::size_t offset, PsfFont& font) {
    for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (offset + 2 > bytes.size()) {
                return "the Unicode table is cut short at glyph " + std::to_string(glyph);
            }
            const auto unit = static_cast<std::uint16_t>(littleEndianAt(bytes, offset, 2));
            offset += 2;
            if (unit == kPsf1EntryEnd) {
                break;
            }
            if (unit == kPsf1SequenceStart) {
                // Stays set until the glyph's entry ends, as single characters come before the
                // sequences. The units 0x0041, 0xFFFE, 0x0065, 0x0301, 0xFFFF name the glyph for
                // 0x0041 alone.
                inSequence = true;
            } else if (!inSequence) {
                nameGlyph(font, unit, glyph);
            }
        }
    }
    return std::nullopt;
}

// UTF-8 characters; 0xFE starts a sequence, 0xFF ends the glyph's entry.
std::optional<std::string> readPsf2Table(Bytes bytes, std::size_t offset, PsfFont& font) {
    for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (offset >= bytes.size()) {
                return "the Unicode table is cut short at glyph " + std::to_string(glyph);
            }
            // The bytes 0xFE and 0xFF never occur in UTF-8, so both markers can be told apart
            // before anything is decoded.
            const std::uint8_t lead = bytes[offset];
            if (lead == kPsf2EntryEnd) {
                ++offset;
                break;
            }
            if (lead == kPsf2SequenceStart) {
                inSequence = true;
                ++offset;
                continue;
            }
            const std::size_t length = console::utf8SequenceLength(lead);
            // The length is checked against the end before subspan is called, which does no check
            // itself. Characters inside a sequence are decoded too, to find where the next one
            // starts, so broken UTF-8 there fails the font as well.
            const auto character = length == 0 || offset + length > bytes.size()
                                       ? std::nullopt
                                       : console::decodeUtf8Sequence(bytes.subspan(offset, length));
            if (!character) {
                return "the Unicode table has broken UTF-8 at byte " + std::to_string(offset);
            }
            if (!inSequence) {
                nameGlyph(font, *character, glyph);
            }
            offset += length;
        }
    }
    return std::nullopt;
}

std::variant<PsfFont, std::string> parsePsf1(Bytes bytes) {
    if (bytes.size() < kPsf1HeaderBytes) {
        return std::string("the PSF1 header is cut short");
    }
    // Behind the two magic bytes come the mode and the height; the width is not stored, since PSF1
    // glyphs are always 8 pixels wide.
    const std::uint8_t mode = bytes[2];
    PsfFont font;
    font.width = 8;
    font.height = bytes[3];
    font.bytesPerRow = 1;
    if (font.height == 0) {
        return std::string("the font's glyphs are 0 rows high");
    }
    const std::size_t count = (mode & kPsf1Has512Glyphs) != 0 ? 512 : 256;
    if (auto error = readGlyphs(bytes, kPsf1HeaderBytes, count, font)) {
        return *error;
    }
    // Without a table the font is still valid, but glyphFor finds no character in it.
    if ((mode & kPsf1HasTable) == 0) {
        return font;
    }
    // With 256 glyphs of 16 rows the table starts at byte 4 + 4096 = 4100.
    const std::size_t tableOffset =
        kPsf1HeaderBytes + count * static_cast<std::size_t>(font.height);
    if (auto error = readPsf1Table(bytes, tableOffset, font)) {
        return *error;
    }
    return font;
}

std::variant<PsfFont, std::string> parsePsf2(Bytes bytes) {
    if (bytes.size() < kPsf2HeaderBytes) {
        return std::string("the PSF2 header is cut short");
    }
    // The glyphs start where the header says it ends, so a header longer than 32 bytes is skipped
    // whole.
    const std::uint32_t headerBytes = littleEndianAt(bytes, 8, 4);
    const std::uint32_t flags = littleEndianAt(bytes, 12, 4);
    const std::uint32_t count = littleEndianAt(bytes, 16, 4);
    const std::uint32_t glyphBytes = littleEndianAt(bytes, 20, 4);
    const std::uint32_t height = littleEndianAt(bytes, 24, 4);
    const std::uint32_t width = littleEndianAt(bytes, 28, 4);
    // Comes before any arithmetic on these numbers: it keeps them small enough for int and rules
    // out glyphs of 0 bytes.
    if (width == 0 || height == 0 || width > kMostPixels || height > kMostPixels ||
        count > kMostGlyphs) {
        return "the header gives glyphs of " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels, " + std::to_string(count) +
               " of them, which no font has";
    }
    PsfFont font;
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    // Each row is padded to whole bytes: 12 pixels take 2, so a 12 x 24 glyph has to be given as
    // 48 bytes.
    font.bytesPerRow = (width + 7) / 8;
    if (glyphBytes != font.bytesPerRow * height) {
        return "the header gives " + std::to_string(glyphBytes) + " bytes a glyph; " +
               std::to_string(width) + " x " + std::to_string(height) + " pixels need " +
               std::to_string(font.bytesPerRow * height);
    }
    if (auto error = readGlyphs(bytes, headerBytes, count, font)) {
        return *error;
    }
    if ((flags & kPsf2HasTable) == 0) {
        return font;
    }
    // readGlyphs has found room for all the glyphs, so this offset is at most the size of the
    // input.
    const std::size_t tableOffset = headerBytes + static_cast<std::size_t>(count) * glyphBytes;
    if (auto error = readPsf2Table(bytes, tableOffset, font)) {
        return *error;
    }
    return font;
}

}  // namespace

std::optional<std::size_t> PsfFont::glyphFor(char32_t character) const {
    const auto found = glyphOfCharacter.find(character);
    if (found == glyphOfCharacter.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::variant<PsfFont, std::string> parsePsfFont(Bytes bytes) {
    if (startsWith(bytes, kPsf1Magic)) {
        return parsePsf1(bytes);
    }
    if (startsWith(bytes, kPsf2Magic)) {
        return parsePsf2(bytes);
    }
    return std::string("not a PSF font: the file starts with neither PSF1's nor PSF2's magic");
}

}  // namespace morrowg1::raster
