// morrowg1-picture: converts, checks and shows the program's pictures and the
// ANSI-art formats they are drawn in. See --help.
#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "tools/picture/CommandLine.h"
#include "tools/picture/Commands.h"
#include "tools/picture/FormatRegistry.h"
#include "tools/picture/Messages.h"
#include "tools/picture/Usage.h"
#include "tools/picture/png/PngCommand.h"
#include "tools/picture/png/PngFormat.h"

namespace {

using namespace morrowg1::picture;

// The formats of this build: PNG where the build has what it needs.
FormatRegistry pictureFormats() {
    FormatRegistry formats = standardFormats();
    addPngFormat(formats);
    return formats;
}

int usageError(const std::string& message) {
    std::cerr << kToolName << ": " << message << "\n\n" << synopsis();
    return kExitUsage;
}

// An unknown --from or --to is a mistake on the command line, not in a file.
std::string unknownFormat(const FormatRegistry& formats, const std::optional<std::string>& name) {
    if (!name || formats.named(*name) != nullptr) {
        return {};
    }
    std::string known;
    for (const PictureFormat& format : formats.formats()) {
        known += (known.empty() ? "" : ", ") + format.name;
    }
    return "unknown format " + *name + "; the formats are " + known;
}

struct Dispatch {
    const FormatRegistry& formats;
    Messages& messages;

    int operator()(const HelpRequest&) const {
        std::cout << manualPage(formats);
        return std::cout.flush() ? kExitSuccess : kExitFailure;
    }
    int operator()(const UsageError& error) const { return usageError(error.message); }
    int operator()(const ConvertRequest& request) const {
        for (const auto& name : {request.from, request.to}) {
            if (const std::string problem = unknownFormat(formats, name); !problem.empty()) {
                return usageError(problem);
            }
        }
        return runConvert(request, formats, messages);
    }
    int operator()(const ShowRequest& request) const {
        if (const std::string problem = unknownFormat(formats, request.from); !problem.empty()) {
            return usageError(problem);
        }
        return runShow(request, formats, messages);
    }
    int operator()(const CheckRequest& request) const {
        return runCheck(request, std::cout, messages);
    }
};

}  // namespace

int main(int argumentCount, char** arguments) {
    Messages messages(std::cerr);
    try {
        const FormatRegistry formats = pictureFormats();
        const std::vector<std::string> words(arguments + 1, arguments + argumentCount);
        // png has options of its own for the pixels; see png --help.
        if (!words.empty() && words[0] == "png") {
            return runPngCommand(std::span(words).subspan(1), std::cout, std::cerr);
        }
        return std::visit(Dispatch{formats, messages}, parseCommandLine(words));
    } catch (const std::exception& error) {
        // Out of memory, or a terminal that cannot be set up for show.
        std::cerr << kToolName << ": " << error.what() << '\n';
        return kExitFailure;
    }
}
