/*
 * Picks the glyphs for a picture by falling back step by step. A font in the picture wins;
 * otherwise the SAUCE font name is looked up among the PC text modes, whose entry gives the glyph
 * height and the screen lines, and a code page after the name may replace the glyphs. A name that
 * leads to no built-in font ends with the VGA's, and a warning goes with the result whenever the
 * request could not be met in full.
 */
#include "tools/picture/png/FontChoice.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "tools/picture/PrintableText.h"

namespace morrowg1::picture {

namespace {

struct SauceFont {
    std::string_view mode;
    int height;
    int screenLines;
};

// The PC text modes' fonts as SAUCE names them, each perhaps followed by a
// code page ("IBM VGA 437"): the EGA's modes are 350 lines on the same 4:3
// screen, so their pixels are taller still.
constexpr std::array<SauceFont, 4> kSauceFonts = {{
    {"IBM VGA", 16, raster::kVgaScreenLines},
    {"IBM VGA50", 8, raster::kVgaScreenLines},
    {"IBM EGA", 14, raster::kEgaScreenLines},
    {"IBM EGA43", 8, raster::kEgaScreenLines},
}};
constexpr std::string_view kOwnCodePage = "437";

struct NamedMode {
    const SauceFont* font = nullptr;
    std::string_view codePage;
};

// Tries the whole name before cutting it at its last space, because the modes contain a space too.
// "IBM VGA" matches whole, while "IBM VGA50 850" gives the mode "IBM VGA50" and the page "850".
NamedMode modeNamed(std::string_view name) {
    const auto space = name.rfind(' ');
    for (const auto& font : kSauceFonts) {
        if (name == font.mode) {
            return {&font, {}};
        }
        if (space != std::string_view::npos && name.substr(0, space) == font.mode) {
            return {&font, name.substr(space + 1)};
        }
    }
    return {};
}

std::optional<int> codePageNumber(std::string_view digits) {
    int number = 0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // The digits must fill the whole text: "850" passes, while "850x" and an empty text give
    // nothing.
    return error == std::errc() && stop == end ? std::optional<int>(number) : std::nullopt;
}

raster::TextFont vgaFont(int letterSpacing) {
    return *raster::builtInFont(raster::kGlyphHeight, letterSpacing);
}

}  // namespace

ChosenFont fontFor(const Picture& picture, int letterSpacing) {
    if (picture.font && picture.font->height > 0) {
        // The glyph count follows from the bytes: 4096 bytes at height 16 make 256 glyphs.
        const auto glyphs =
            picture.font->glyphs.size() / static_cast<std::size_t>(picture.font->height);
        // The result views these glyphs, so the picture must outlive it.
        return {{picture.font->height, static_cast<int>(glyphs), picture.font->glyphs}, {}};
    }
    if (!picture.sauce || picture.sauce->fontName.empty()) {
        return {vgaFont(letterSpacing), {}};
    }
    const std::string& name = picture.sauce->fontName;
    const NamedMode mode = modeNamed(name);
    const auto font =
        mode.font != nullptr ? raster::builtInFont(mode.font->height, letterSpacing) : std::nullopt;
    if (!font) {
        return {vgaFont(letterSpacing),
                {"the font SAUCE names, \"" + printableText(name) +
                 "\", is not built in; the IBM VGA's is drawn instead"}};
    }
    if (!mode.codePage.empty() && mode.codePage != kOwnCodePage) {
        if (const auto codePage = codePageNumber(mode.codePage)) {
            // mode.font is set here, since `font` could not hold a value without it.
            if (const auto own = raster::codePageFont(*codePage, mode.font->height)) {
                return {*own, {}, mode.font->screenLines};
            }
        }
        return {*font,
                {"the font SAUCE names, \"" + printableText(name) +
                 "\", is drawn with code page 437's glyphs"},
                mode.font->screenLines};
    }
    return {*font, {}, mode.font->screenLines};
}

}  // namespace morrowg1::picture
