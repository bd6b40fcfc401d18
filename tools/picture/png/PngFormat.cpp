#include "tools/picture/png/PngFormat.h"

#include "tools/picture/PageFitting.h"
#include "tools/picture/png/PngPicture.h"

namespace morrowg1::picture {

namespace {

constexpr int kNarrowSpacing = 8;

WriteResult writePng(const Picture& picture) {
    FittedPage fitted = fitToPage(picture);
    PngPictureOptions options;
    if (picture.sauce && picture.sauce->letterSpacing == LetterSpacing::eightPixels) {
        options.raster.letterSpacing = kNarrowSpacing;
    }
    raster::PngResult png = pngOfPage(fitted.page, options);
    if (const auto* reason = std::get_if<std::string>(&png)) {
        return FormatFailure{*reason};
    }
    return PictureWriting{std::move(std::get<raster::PngBytes>(png)), std::move(fitted.warnings)};
}

}  // namespace

void addPngFormat(FormatRegistry& formats) {
    formats.add({"png", ".png",
                 "PNG, drawn with the PC's font and palette; a blinking page animates", nullptr,
                 writePng});
}

}  // namespace morrowg1::picture
