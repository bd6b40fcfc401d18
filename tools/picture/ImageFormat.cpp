// The program's own screen image files and the art source, both exactly one
// page.
#include <string>
#include <string_view>

#include "tools/picture/ArtSource.h"
#include "tools/picture/Formats.h"
#include "tools/picture/ImageFile.h"
#include "tools/picture/PageFitting.h"

namespace morrowg1::picture {

using console::ScreenImageHeader;

// decodeScreenImage judges the header and the data, and its sentence becomes the failure as it is.
// Everything below may therefore rely on a complete header and all the data it announces.
ReadResult readScreenImage(ByteView file) {
    const auto decoded = decodeScreenImage(file);
    if (const auto* reason = std::get_if<std::string>(&decoded)) {
        return FormatFailure{*reason};
    }
    PictureReading reading{pictureOfPage(std::get<console::PageBytes>(decoded)), {}};
    // A record after the data, never inside it.
    const SauceSplit split = splitSauce(file);
    // Bytes of the page could look like the start of a record. The split counts only if what
    // precedes it still covers the header and the whole data: with a length of 4000, at least 4007
    // bytes.
    if (split.sauce &&
        split.content.size() >= ScreenImageHeader::kSize + ScreenImageHeader::of(file).length()) {
        reading.picture.sauce = split.sauce;
    }
    return reading;
}

// There is no failure to return: fitToPage always yields a page, and what it has to say about the
// fit travels on as warnings.
PictureWriting writeScreenImage(const Picture& picture) {
    FittedPage fitted = fitToPage(picture);
    return {encodeScreenImage(fitted.page), std::move(fitted.warnings)};
}

ReadResult readArtSourceFile(ByteView file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    const ArtParse parsed = parseArtSource(text);
    if (const auto* error = std::get_if<ArtError>(&parsed)) {
        std::string where = "line " + std::to_string(error->line);
        if (error->column > 0) {
            where += ", column " + std::to_string(error->column);
        }
        return FormatFailure{where + ": " + error->message};
    }
    return PictureReading{pictureOfPage(std::get<console::PageBytes>(parsed)), {}};
}

PictureWriting writeArtSourceFile(const Picture& picture) {
    FittedPage fitted = fitToPage(picture);
    const std::string text = writeArtSource(fitted.page);
    return {Bytes(text.begin(), text.end()), std::move(fitted.warnings)};
}

}  // namespace morrowg1::picture
