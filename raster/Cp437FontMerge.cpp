/*
 * Builds one glyph table in code page order by asking each font in turn for each code's character.
 * Fonts with a Unicode table are searched by character, the others by position, and both ways meet
 * in glyphOf. The general merge yields a flat run of rows of whatever height the fonts share; the
 * 8 x 16 form checks the height, calls it and cuts the run into glyphs. Failures come back as text
 * in the variant's other half.
 */
#include "raster/Cp437FontMerge.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "console/page/Cp437.h"

namespace morrowg1::raster {

namespace {

struct Equivalent {
    char32_t wanted;
    char32_t standIn;
};

// Characters the VGA fonts lack, and the ones that look like them there.
constexpr std::array<Equivalent, 2> kEquivalents = {{
    {U'\u25BA', U'\u25B6'},  // ► as ▶
    {U'\u25C4', U'\u25C0'},  // ◄ as ◀
}};

std::vector<char32_t> candidatesFor(char32_t character) {
    std::vector<char32_t> candidates{character};
    for (const auto& equivalent : kEquivalents) {
        if (equivalent.wanted == character) {
            candidates.push_back(equivalent.standIn);
        }
    }
    return candidates;
}

// A font without a Unicode table holds a code page's glyphs at their codes.
const std::vector<std::uint8_t>* glyphOf(std::span<const NamedFont> fonts, int code) {
    const char32_t character = console::cp437ToUnicode(static_cast<std::uint8_t>(code));
    for (const char32_t candidate : candidatesFor(character)) {
        for (const auto& named : fonts) {
            // A font without a table ignores the candidate, so it answers already in the first
            // round if it has the position.
            if (named.font.glyphOfCharacter.empty()) {
                if (static_cast<std::size_t>(code) < named.font.glyphs.size()) {
                    return &named.font.glyphs[static_cast<std::size_t>(code)];
                }
            } else if (const auto glyph = named.font.glyphFor(candidate)) {
                return &named.font.glyphs[*glyph];
            }
        }
    }
    return nullptr;
}

struct CodePlace {
    int code;
    char32_t character;
};

// Where code page 865 holds another character than code page 437.
constexpr std::array<CodePlace, 3> kCodePage865Places = {{
    {0x9B, U'ø'},
    {0x9D, U'Ø'},
    {0xAF, U'¤'},
}};

// Codes outside the three exceptions mean the same in both code pages.
char32_t codePage865Character(int code) {
    for (const auto& place : kCodePage865Places) {
        if (place.code == code) {
            return place.character;
        }
    }
    return console::cp437ToUnicode(static_cast<std::uint8_t>(code));
}

std::string hexCode(int code) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "0x%02X", code);
    return text.data();
}

}  // namespace

std::variant<MergedFont, std::string> mergeCp437Font(std::span<const NamedFont> fonts) {
    // With no fonts the height is 0, every code goes missing, and the result is the error text.
    const int height = fonts.empty() ? 0 : fonts.front().font.height;
    for (const auto& named : fonts) {
        // A width of 8 is what lets one byte stand for one row.
        if (named.font.width != kGlyphWidth || named.font.height != height) {
            return named.name + ": the glyphs are " + std::to_string(named.font.width) + " x " +
                   std::to_string(named.font.height) + "; the others are 8 x " +
                   std::to_string(height);
        }
    }
    MergedFont merged{height, {}};
    merged.rows.reserve(static_cast<std::size_t>(kCodeCount) * static_cast<std::size_t>(height));
    std::string missing;
    for (int code = 0; code < kCodeCount; ++code) {
        if (const auto* glyph = glyphOf(fonts, code)) {
            merged.rows.insert(merged.rows.end(), glyph->begin(), glyph->begin() + height);
        } else {
            // Blank rows keep the place of a missing code while the loop goes on, so that the
            // message can name every missing code at once.
            merged.rows.insert(merged.rows.end(), static_cast<std::size_t>(height), 0);
            // Appended piece by piece: GCC 12 misreads a literal put before a
            // temporary string at -O3 (-Wrestrict).
            if (!missing.empty()) {
                missing += ' ';
            }
            missing += hexCode(code);
        }
    }
    if (!missing.empty()) {
        return "no font has a glyph for code " + missing;
    }
    return merged;
}

PsfFont withCodePage865Table(PsfFont font) {
    // A table the font brought with it is kept as it is.
    if (!font.glyphOfCharacter.empty()) {
        return font;
    }
    // Glyphs past the 256th have no code here and get no entry; a shorter font gets entries only
    // for the glyphs it has.
    const int codes = std::min(static_cast<int>(font.glyphs.size()), kCodeCount);
    for (int code = 0; code < codes; ++code) {
        font.glyphOfCharacter.emplace(codePage865Character(code), static_cast<std::size_t>(code));
    }
    return font;
}

std::variant<Cp437Glyphs, std::string> mergeCp437Glyphs(std::span<const NamedFont> fonts) {
    // Only the first font is checked here, since the merge holds the others to its height.
    if (!fonts.empty() && fonts.front().font.height != kGlyphHeight) {
        return fonts.front().name + ": the glyphs are " + std::to_string(fonts.front().font.width) +
               " x " + std::to_string(fonts.front().font.height) + "; the PC's are 8 x 16";
    }
    auto merged = mergeCp437Font(fonts);
    if (auto* error = std::get_if<std::string>(&merged)) {
        return std::move(*error);
    }
    const auto& rows = std::get<MergedFont>(merged).rows;
    Cp437Glyphs glyphs{};
    for (std::size_t code = 0; code < glyphs.size(); ++code) {
        // Code 65 starts at row byte 65 * 16 = 1040 and takes the bytes up to 1055.
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(code * kGlyphHeight), kGlyphHeight,
                    glyphs[code].begin());
    }
    return glyphs;
}

}  // namespace morrowg1::raster
