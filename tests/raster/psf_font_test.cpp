/*
 * Builds PSF1 and PSF2 console fonts byte by byte in memory and checks what parsePsfFont makes of
 * them. The small builders append header, glyphs and Unicode table in the order the formats lay
 * them out, so the offsets used for damaging a font follow from those sizes. Good fonts pass
 * through parsed, which turns an error into a test failure. The damaged ones go to parsePsfFont
 * directly, since there the error text is the result under test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "raster/PsfFont.h"
#include "tests/support/CaseName.h"

namespace morrowg1::raster {
namespace {

using Bytes = std::vector<std::uint8_t>;

void appendLittleEndian(Bytes& bytes, std::uint32_t value, int width) {
    // Lowest byte first, whatever the machine's own order: 0x0391 in two bytes gives 0x91, 0x03.
    for (int index = 0; index < width; ++index) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
    }
}

// Glyph g of a test font has every row g, so each glyph can be told apart.
void appendGlyphs(Bytes& bytes, int count, int rows, int bytesPerRow) {
    // The fill value is cut to a byte, so in a font of 512 glyphs number 256 looks like number 0
    // again.
    for (int glyph = 0; glyph < count; ++glyph) {
        bytes.insert(bytes.end(), static_cast<std::size_t>(rows * bytesPerRow),
                     static_cast<std::uint8_t>(glyph));
    }
}

// 256 glyphs, 8 x 4; glyph 65 is 'A' and U+0391 (Greek capital alpha),
// glyph 66 'B' and a sequence that must not count as a character of its own.
Bytes psf1Font() {
    // Mode 0x02 announces a Unicode table and leaves the count at 256 glyphs; the last byte is the
    // height.
    Bytes bytes = {0x36, 0x04, 0x02, 4};
    appendGlyphs(bytes, 256, 4, 1);
    for (int glyph = 0; glyph < 256; ++glyph) {
        if (glyph == 65) {
            appendLittleEndian(bytes, 'A', 2);
            appendLittleEndian(bytes, 0x0391, 2);
        } else if (glyph == 66) {
            appendLittleEndian(bytes, 'B', 2);
            // 0xFFFE opens a sequence: the C and the combining accent after it belong together, so
            // neither may lead to glyph 66 by itself.
            appendLittleEndian(bytes, 0xFFFE, 2);
            appendLittleEndian(bytes, 'C', 2);
            appendLittleEndian(bytes, 0x0301, 2);
        }
        // Glyphs without characters need their end mark too, because the table's entries are
        // matched to glyphs only by counting these marks.
        appendLittleEndian(bytes, 0xFFFF, 2);
    }
    return bytes;
}

Bytes psf2Header(std::uint32_t count, std::uint32_t height, std::uint32_t width,
                 std::uint32_t flags) {
    Bytes bytes = {0x72, 0xB5, 0x4A, 0x86};
    // Rows are padded to whole bytes: 12 pixels take (12 + 7) / 8 = 2.
    const std::uint32_t bytesPerRow = (width + 7) / 8;
    // The magic and these seven fields come to 32 bytes, which is the header size given in the
    // second field.
    for (const std::uint32_t field : {0u, 32u, flags, count, bytesPerRow * height, height, width}) {
        appendLittleEndian(bytes, field, 4);
    }
    return bytes;
}

// 3 glyphs, 12 x 2 pixels (two bytes a row); glyph 1 is '▶' (UTF-8) and 'x',
// glyph 2 'y' and a sequence starting with 'z'.
Bytes psf2Font() {
    Bytes bytes = psf2Header(3, 2, 12, 1);
    appendGlyphs(bytes, 3, 2, 2);
    // Glyph 0 names no character; without its end mark the entries after it would move down by one
    // glyph.
    bytes.push_back(0xFF);
    bytes.insert(bytes.end(), {0xE2, 0x96, 0xB6, 'x', 0xFF});
    bytes.insert(bytes.end(), {'y', 0xFE, 'z', 0xCC, 0x81, 0xFF});
    return bytes;
}

PsfFont parsed(const Bytes& bytes) {
    auto result = parsePsfFont(bytes);
    if (const auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *error;
        // The empty font lets the caller run on, so a test has to check the glyph count with
        // ASSERT before it indexes the glyphs.
        return {};
    }
    return std::get<PsfFont>(result);
}

TEST(PsfFontTest, Psf1GlyphsAndTheirCharacters) {
    const PsfFont font = parsed(psf1Font());
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, 4);
    ASSERT_EQ(font.glyphs.size(), 256u);
    EXPECT_EQ(font.glyphs[65], Bytes(4, 65));
    EXPECT_EQ(font.glyphFor(U'A'), 65u);
    EXPECT_EQ(font.glyphFor(U'\u0391'), 65u);
    EXPECT_EQ(font.glyphFor(U'B'), 66u);
    EXPECT_EQ(font.glyphFor(U'C'), std::nullopt);
    EXPECT_EQ(font.glyphFor(U'\u0301'), std::nullopt);
    EXPECT_EQ(font.glyphFor(U'Z'), std::nullopt);
}

TEST(PsfFontTest, Psf1With512Glyphs) {
    // Mode 0x01 alone means 512 glyphs and no table, so no character may be mapped.
    Bytes bytes = {0x36, 0x04, 0x01, 2};
    appendGlyphs(bytes, 512, 2, 1);
    const PsfFont font = parsed(bytes);
    EXPECT_EQ(font.glyphs.size(), 512u);
    EXPECT_TRUE(font.glyphOfCharacter.empty());
}

TEST(PsfFontTest, Psf2WideGlyphsAndUtf8Table) {
    const PsfFont font = parsed(psf2Font());
    EXPECT_EQ(font.width, 12);
    EXPECT_EQ(font.height, 2);
    EXPECT_EQ(font.bytesPerRow, 2u);
    ASSERT_EQ(font.glyphs.size(), 3u);
    EXPECT_EQ(font.glyphs[2], Bytes(4, 2));
    EXPECT_EQ(font.glyphFor(U'\u25B6'), 1u);
    EXPECT_EQ(font.glyphFor(U'x'), 1u);
    EXPECT_EQ(font.glyphFor(U'y'), 2u);
    EXPECT_EQ(font.glyphFor(U'z'), std::nullopt);
}

TEST(PsfFontTest, FirstGlyphNamingACharacterKeepsIt) {
    Bytes bytes = psf2Header(2, 1, 8, 1);
    appendGlyphs(bytes, 2, 1, 1);
    bytes.insert(bytes.end(), {'q', 0xFF, 'q', 0xFF});
    EXPECT_EQ(parsed(bytes).glyphFor(U'q'), 0u);
}

struct BrokenFont {
    std::string name;
    Bytes bytes;
    std::string expectedWords;
};

Bytes cutAt(Bytes bytes, std::size_t size) {
    // The sizes passed below are all shorter than the font; a longer one would pad with zeros
    // instead of cutting.
    bytes.resize(size);
    return bytes;
}

Bytes withByte(Bytes bytes, std::size_t offset, std::uint8_t value) {
    bytes[offset] = value;
    return bytes;
}

class BrokenFontTest : public ::testing::TestWithParam<BrokenFont> {};

TEST_P(BrokenFontTest, IsRefusedWithWhatIsWrong) {
    const auto result = parsePsfFont(GetParam().bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find(GetParam().expectedWords), std::string::npos)
        << std::get<std::string>(result);
}

// The header's 32 bytes, then 3 glyphs of 2 rows with 2 bytes each: the table starts at byte 44.
const std::size_t kPsf2TableStart = 32 + 3 * 4;

// Psf1TableCut leaves 7 bytes of table, three end marks and half of the fourth. Byte 20 of a PSF2
// header is the glyph size, set to 5 where 2 rows of 2 bytes make 4. Table start + 2 is the second
// byte of '▶', and 'A' cannot continue a UTF-8 character.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFontTest,
    ::testing::Values(
        BrokenFont{"Empty", {}, "not a PSF font"},
        BrokenFont{"OtherMagic", {'P', 'K', 3, 4, 0, 0}, "not a PSF font"},
        BrokenFont{"Psf1HeaderCut", {0x36, 0x04, 0x02}, "header is cut short"},
        BrokenFont{"Psf1ZeroHeight", {0x36, 0x04, 0x00, 0}, "0 rows high"},
        BrokenFont{"Psf1GlyphsCut", cutAt(psf1Font(), 4 + 255 * 4), "cut short: 256 glyphs"},
        BrokenFont{"Psf1TableCut", cutAt(psf1Font(), 4 + 256 * 4 + 7), "table is cut short"},
        BrokenFont{"Psf2HeaderCut", cutAt(psf2Font(), 31), "header is cut short"},
        BrokenFont{"Psf2HugeGlyphs", psf2Header(1, 100000, 8, 0), "which no font has"},
        BrokenFont{"Psf2GlyphBytesWrong", withByte(psf2Font(), 20, 5), "bytes a glyph"},
        BrokenFont{"Psf2GlyphsCut", cutAt(psf2Font(), 32 + 5), "cut short: 3 glyphs"},
        BrokenFont{"Psf2TableCut", cutAt(psf2Font(), kPsf2TableStart + 1), "table is cut short"},
        BrokenFont{"Psf2BrokenUtf8", withByte(psf2Font(), kPsf2TableStart + 2, 'A'),
                   "broken UTF-8"}),
    console::caseName);

}  // namespace
}  // namespace morrowg1::raster
