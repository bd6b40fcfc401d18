// convert: read one file, write another, in any two of the formats.
#include "tools/picture/Commands.h"
#include "tools/picture/OutputFile.h"

namespace morrowg1::picture {

int convertFile(const std::string& input, const PictureFormat* from, const PictureFormat& to,
                const std::string& output, const FormatRegistry& formats, Messages& messages) {
    // A format without a writer leaves `write` empty, and calling an empty std::function throws.
    // The test comes before the input is loaded, so such a request ends without any file being
    // read.
    if (!to.write) {
        return messages.error(output,
                              "this tool reads " + to.name + " pictures but cannot write them");
    }
    const std::optional<Picture> picture = loadPicture(input, from, formats, messages);
    if (!picture) {
        return kExitFailure;
    }
    // The whole output is built in memory first, so a picture that the format cannot hold is
    // reported before writeFileWhole is called for the output path.
    WriteResult result = to.write(*picture);
    if (const auto* failure = std::get_if<FormatFailure>(&result)) {
        return messages.error(output, "cannot write as " + to.name + ": " + failure->reason);
    }
    const PictureWriting& writing = std::get<PictureWriting>(result);
    if (const auto failure = writeFileWhole(output, writing.bytes)) {
        return messages.line(*failure);
    }
    // What the written file lacks matters only once there is one.
    messages.warnings(output, writing.warnings);
    return kExitSuccess;
}

int runConvert(const ConvertRequest& request, const FormatRegistry& formats, Messages& messages) {
    const PictureFormat* from = request.from ? formats.named(*request.from) : nullptr;
    // --to wins over the output's name. Without it "x.bin" means a screen image; a raw dump under
    // that name has to be asked for as "bin".
    const PictureFormat* to =
        request.to ? formats.named(*request.to) : formats.forWritingTo(request.output);
    if (to == nullptr) {
        return messages.error(request.output,
                              "the name does not tell its format; give it with --to");
    }
    return convertFile(request.input, from, *to, request.output, formats, messages);
}

}  // namespace morrowg1::picture
