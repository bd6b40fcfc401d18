// convert: read one file, write another, in any two of the formats.
#include "tools/picture/Commands.h"
#include "tools/picture/OutputFile.h"

namespace morrowg1::picture {

int runConvert(const ConvertRequest& request, const FormatRegistry& formats, Messages& messages) {
    const PictureFormat* from = request.from ? formats.named(*request.from) : nullptr;
    const PictureFormat* to =
        request.to ? formats.named(*request.to) : formats.forWritingTo(request.output);
    if (to == nullptr && !request.to) {
        return messages.error(request.output,
                              "the name does not tell its format; give it with --to");
    }
    if (!to->write) {
        return messages.error(request.output,
                              "this tool reads " + to->name + " pictures but cannot write them");
    }
    const std::optional<Picture> picture = loadPicture(request.input, from, formats, messages);
    if (!picture) {
        return kExitFailure;
    }
    WriteResult result = to->write(*picture);
    if (const auto* failure = std::get_if<FormatFailure>(&result)) {
        return messages.error(request.output,
                              "cannot write as " + to->name + ": " + failure->reason);
    }
    const PictureWriting& writing = std::get<PictureWriting>(result);
    if (const auto failure = writeFileWhole(request.output, writing.bytes)) {
        return messages.line(*failure);
    }
    // What the written file lacks matters only once there is one.
    messages.warnings(request.output, writing.warnings);
    return kExitSuccess;
}

}  // namespace morrowg1::picture
