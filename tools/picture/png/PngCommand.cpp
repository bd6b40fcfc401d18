/*
 * Runs the png subcommand. The words parse into a wish for help, an error sentence or a command
 * line; a command line goes on to convertFile with a PNG format made from its options. An unknown
 * input format is reported just like a parsing error.
 */
#include "tools/picture/png/PngCommand.h"

#include "tools/picture/Commands.h"
#include "tools/picture/Usage.h"
#include "tools/picture/png/PngCommandLine.h"
#include "tools/picture/png/PngWriter.h"

namespace morrowg1::picture {

int runPngCommand(std::span<const std::string> words, const FormatRegistry& formats,
                  std::ostream& output, Messages& messages) {
    const auto parsed = parsePngCommandLine(words);
    if (std::holds_alternative<PngHelpWanted>(parsed)) {
        output << subcommandPage(Subcommand::png, formats);
        return output.flush() ? kExitSuccess : kExitFailure;
    }
    const std::string* problem = std::get_if<std::string>(&parsed);
    const auto* line = std::get_if<PngCommandLine>(&parsed);
    const std::string unknown = line != nullptr ? unknownFormat(formats, line->from) : "";
    if (problem != nullptr || !unknown.empty()) {
        messages.line(withHelpPointer(problem != nullptr ? *problem : unknown, Subcommand::png));
        return kExitUsage;
    }
    // Help and errors have returned by now, so `line` is set; a null `from` means that no format
    // was named.
    const PictureFormat* from = line->from ? formats.named(*line->from) : nullptr;
    return convertFile(line->input, from, pngFormat(line->options, line->letterSpacing),
                       line->output, formats, messages);
}

}  // namespace morrowg1::picture
