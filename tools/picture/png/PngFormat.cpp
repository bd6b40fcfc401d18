#include "tools/picture/png/PngFormat.h"

#include "tools/picture/png/PngWriter.h"

namespace morrowg1::picture {

namespace {

constexpr int kNarrowSpacing = 8;
constexpr int kVgaSpacing = 9;

int letterSpacingAskedFor(const Picture& picture) {
    if (picture.sauce && picture.sauce->letterSpacing == LetterSpacing::eightPixels) {
        return kNarrowSpacing;
    }
    return kVgaSpacing;
}

WriteResult writePng(const Picture& picture, PngPictureOptions options,
                     std::optional<int> letterSpacing) {
    options.raster.letterSpacing = letterSpacing.value_or(letterSpacingAskedFor(picture));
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
