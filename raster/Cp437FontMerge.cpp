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

GlyphRows rowsOf(const PsfFont& font, std::size_t glyph) {
    GlyphRows rows{};
    std::copy_n(font.glyphs[glyph].begin(), kGlyphHeight, rows.begin());
    return rows;
}

std::optional<GlyphRows> glyphOf(std::span<const NamedFont> fonts, char32_t character) {
    for (const char32_t candidate : candidatesFor(character)) {
        for (const auto& named : fonts) {
            if (const auto glyph = named.font.glyphFor(candidate)) {
                return rowsOf(named.font, *glyph);
            }
        }
    }
    return std::nullopt;
}

std::string hexCode(int code) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "0x%02X", code);
    return text.data();
}

}  // namespace

std::variant<Cp437Glyphs, std::string> mergeCp437Glyphs(std::span<const NamedFont> fonts) {
    for (const auto& named : fonts) {
        if (named.font.width != kGlyphWidth || named.font.height != kGlyphHeight) {
            return named.name + ": the glyphs are " + std::to_string(named.font.width) + " x " +
                   std::to_string(named.font.height) + "; the PC's are 8 x 16";
        }
    }
    Cp437Glyphs glyphs{};
    std::string missing;
    for (int code = 0; code < kCodeCount; ++code) {
        const char32_t character = console::cp437ToUnicode(static_cast<std::uint8_t>(code));
        if (const auto glyph = glyphOf(fonts, character)) {
            glyphs[static_cast<std::size_t>(code)] = *glyph;
        } else {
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
    return glyphs;
}

}  // namespace morrowg1::raster
