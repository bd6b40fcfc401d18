#include "tools/picture/png/PngFormat.h"

#include "tools/picture/png/PngWriter.h"

namespace morrowg1::picture {

namespace {

constexpr int kNarrowSpacing = 8;
constexpr int kVgaSpacing = 9;

// SAUCE's aspect ratio bits: the picture was made for the PC's screen, whose
// pixels were taller than wide.
constexpr std::uint8_t kLegacyAspect = 1;

// A font the picture carries is drawn for cells 8 pixels wide, as XBin's
// are: a ninth column would part its glyphs, and copy an eighth column into
// codes 0xC0-0xDF that such a font often gives other shapes.
int letterSpacingAskedFor(const Picture& picture) {
    const LetterSpacing asked =
        picture.sauce ? picture.sauce->letterSpacing : LetterSpacing::unspecified;
    if (asked == LetterSpacing::eightPixels) {
        return kNarrowSpacing;
    }
    if (asked == LetterSpacing::ninePixels) {
        return kVgaSpacing;
    }
    const bool xBin =
        picture.sauce && picture.sauce->dataType == static_cast<std::uint8_t>(SauceDataType::xBin);
    return picture.font || xBin ? kNarrowSpacing : kVgaSpacing;
}

bool aspectAskedFor(const Picture& picture) {
    return picture.sauce && picture.sauce->aspectRatio == kLegacyAspect;
}

WriteResult writePng(const Picture& picture, PngPictureOptions options,
                     std::optional<int> letterSpacing) {
    options.raster.letterSpacing = letterSpacing.value_or(letterSpacingAskedFor(picture));
    options.raster.pcAspect = options.raster.pcAspect || aspectAskedFor(picture);
    PictureDrawing drawing = pngOfPicture(picture, options);
    if (const auto* reason = std::get_if<std::string>(&drawing.png)) {
        return FormatFailure{*reason};
    }
    return PictureWriting{std::move(std::get<raster::PngBytes>(drawing.png)),
                          std::move(drawing.warnings)};
}

}  // namespace

PictureFormat pngFormat(const PngPictureOptions& options, std::optional<int> letterSpacing) {
    return {"png", ".png", "PNG, drawn with the PC's font and palette; a blinking page animates",
            nullptr, [options, letterSpacing](const Picture& picture) {
                return writePng(picture, options, letterSpacing);
            }};
}

void addPngFormat(FormatRegistry& formats) {
    formats.add(pngFormat({}, std::nullopt));
}

}  // namespace morrowg1::picture
