// The png subcommand in a build that lacked what PNG files need.
#include "tools/picture/png/PngCommand.h"
#include "tools/picture/png/PngFormat.h"

namespace morrowg1::picture {

int runPngCommand(std::span<const std::string>, const FormatRegistry&, std::ostream&,
                  Messages& messages) {
    messages.line(
        "png: this build draws no PNG files; build it with libpng-dev, zlib1g-dev and "
        "console-setup-linux installed");
    return kExitUsage;
}

void addPngFormat(FormatRegistry&) {}

}  // namespace morrowg1::picture
