#include "tools/picture/png/PngCommand.h"

#include "tools/picture/OutputFile.h"
#include "tools/picture/PictureInput.h"
#include "tools/picture/png/PngCommandLine.h"

namespace morrowg1::picture {

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int failWith(std::ostream& errors, const std::string& message, int status) {
    errors << "morrowg1-picture: " << message << '\n';
    return status;
}

int drawPicture(const PngCommandLine& line, std::ostream& errors) {
    const auto page = readPicture(line.input);
    if (const auto* error = std::get_if<std::string>(&page)) {
        return failWith(errors, *error, kExitFailure);
    }
    const auto png = pngOfPage(std::get<console::PageBytes>(page), line.options);
    if (const auto* error = std::get_if<std::string>(&png)) {
        return failWith(errors, line.output + ": " + *error, kExitFailure);
    }
    if (const auto error = writeFileWhole(line.output, std::get<raster::PngBytes>(png))) {
        return failWith(errors, *error, kExitFailure);
    }
    return kExitSuccess;
}

}  // namespace

int runPngCommand(std::span<const std::string> words, std::ostream& output, std::ostream& errors) {
    const auto parsed = parsePngCommandLine(words);
    if (std::holds_alternative<PngHelpWanted>(parsed)) {
        output << pngUsage();
        return output.flush() ? kExitSuccess : kExitFailure;
    }
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        return failWith(errors, "png: " + *error + " (see morrowg1-picture png --help)",
                        kExitUsage);
    }
    return drawPicture(std::get<PngCommandLine>(parsed), errors);
}

}  // namespace morrowg1::picture
