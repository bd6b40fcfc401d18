#include "console/images/ScreenImage.h"

#include <optional>
#include <span>
#include <vector>

#include "console/errors/ErrorTexts.h"
#include "console/images/ScreenImageFormat.h"

namespace morrowg1::console {

namespace {

// The header in one read, then the data in one read straight into the page.
// Bytes after the data are never read. Gives the error number of a failure.
std::optional<int> readImage(PictureFile& file, TextScreen& screen) {
    ScreenImageHeader header;
    const auto headerRead = file.read(header.bytes);
    if (const auto* failure = std::get_if<PictureFailure>(&headerRead)) {
        return failure->errorNumber;
    }
    if (std::get<std::size_t>(headerRead) < header.bytes.size()) {
        return kBadFileMode;
    }
    const std::size_t length = header.length();
    if (length == 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data(length);
    const auto dataRead = file.read(data);
    if (const auto* failure = std::get_if<PictureFailure>(&dataRead)) {
        return failure->errorNumber;
    }
    const std::size_t got = std::get<std::size_t>(dataRead);
    if (got > 0) {
        // What arrived stays in the page even when the file ended early.
        screen.writePageBytes(0, std::span(data).first(got));
    }
    return got < length ? std::optional(kBadFileMode) : std::nullopt;
}

// The file is closed on the way out, whatever happened.
std::optional<int> loadInto(TextScreen& screen, PictureSource& pictures,
                            std::string_view fileName) {
    const PictureOpening opening = pictures.open(fileName);
    if (const auto* failure = std::get_if<PictureFailure>(&opening)) {
        return failure->errorNumber;
    }
    return readImage(*std::get<std::unique_ptr<PictureFile>>(opening), screen);
}

}  // namespace

void loadScreenImage(TextScreen& screen, PictureSource& pictures, ErrorStop& errorStop,
                     std::string_view fileName, std::source_location caller) {
    // Closed in every case before anything else happens, the error stop included.
    if (const std::optional<int> failure = loadInto(screen, pictures, fileName)) {
        errorStop.stopWithError(*failure, ErrorLocation::of(caller));
    }
}

}  // namespace morrowg1::console
