// show: a picture on the terminal, as the program shows it, a page at a time.
#include <unistd.h>

#include "platform/PosixPlatform.h"
#include "platform/SteadyClock.h"
#include "tools/picture/Commands.h"
#include "tools/picture/PageFitting.h"
#include "tools/picture/PictureViewer.h"

namespace morrowg1::picture {

int runShow(const ShowRequest& request, const FormatRegistry& formats, Messages& messages) {
    const PictureFormat* from = request.from ? formats.named(*request.from) : nullptr;
    const std::optional<Picture> picture = loadPicture(request.input, from, formats, messages);
    if (!picture) {
        return kExitFailure;
    }
    // Not the controlling terminal either: with standard output in a file or
    // a pipe, the user asked for bytes there, and a page of escape codes
    // would be all they got.
    if (::isatty(STDOUT_FILENO) != 1) {
        return messages.error(request.input, "cannot show it: standard output is not a terminal");
    }
    std::vector<std::string> warnings = whatPagesLose(*picture);
    const bool fits =
        picture->width <= console::kPageColumns && picture->height <= console::kPageRows;
    if (fits && (picture->width < console::kPageColumns || picture->height < console::kPageRows)) {
        warnings.push_back("the picture is " + std::to_string(picture->width) + " x " +
                           std::to_string(picture->height) + "; the rest of the page is blank");
    }
    {
        platform::PosixPlatform platform;
        console::Terminal* display = platform.display();
        if (display == nullptr) {
            return messages.error(request.input,
                                  "cannot show it: there is no terminal to show it on");
        }
        console::Terminal* keyboard = platform.keyboard();
        // With standard input redirected, the keys are still typed on the
        // terminal the picture is shown on.
        showPicture({*display, keyboard != nullptr ? *keyboard : *display, platform.clock(),
                     platform.capabilities()},
                    *picture);
    }
    // Said once the terminal is the shell's again, where it can be read.
    messages.warnings(request.input, warnings);
    return kExitSuccess;
}

}  // namespace morrowg1::picture
