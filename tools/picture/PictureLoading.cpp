// Reading a picture: the file, its format, the reader, and what it warned of.
#include "tools/picture/Commands.h"
#include "tools/picture/FileAccess.h"

namespace morrowg1::picture {

// Each step that fails reports its own error through messages and gives no picture, so the caller
// need not report it again.
std::optional<Picture> loadPicture(const std::string& path, const PictureFormat* format,
                                   const FormatRegistry& formats, Messages& messages) {
    auto file = readWholeFile(path);
    if (const auto* reason = std::get_if<std::string>(&file)) {
        messages.error(path, "cannot read: " + *reason);
        return std::nullopt;
    }
    const Bytes& bytes = std::get<Bytes>(file);
    // A format given by the caller wins; the name and bytes are consulted only without one.
    if (format == nullptr) {
        format = formats.forReading(path, bytes);
    }
    if (format == nullptr) {
        messages.error(path, "the name does not tell its format; give it with --from");
        return std::nullopt;
    }
    // A format that can only be written has an empty reader, and calling that would throw.
    if (!format->read) {
        messages.error(path, "this tool writes " + format->name + " pictures but cannot read them");
        return std::nullopt;
    }
    ReadResult result = format->read(bytes);
    if (const auto* failure = std::get_if<FormatFailure>(&result)) {
        messages.error(path,
                       "not a picture in the " + format->name + " format: " + failure->reason);
        return std::nullopt;
    }
    PictureReading& reading = std::get<PictureReading>(result);
    messages.warnings(path, reading.warnings);
    // reading refers into the local result, so without the move the whole picture would be copied.
    return std::move(reading.picture);
}

}  // namespace morrowg1::picture
