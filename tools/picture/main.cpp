// morrowg1-picture: converts, shows, draws and checks the program's pictures
// and the ANSI-art formats they are drawn in. See --help.
#include <exception>
#include <iostream>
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
    // The second call serves every build: where PNG support is left out, addPngFormat adds nothing
    // and the standard formats stand alone.
    FormatRegistry formats = standardFormats();
    addPngFormat(formats);
    return formats;
}

// std::visit calls the overload that matches what parseCommandLine returned, and the result is the
// exit status. It holds references only, so the registry and the messages must outlive it, as
// main's locals do.
struct Dispatch {
    const FormatRegistry& formats;
    Messages& messages;

    int operator()(const HelpRequest& request) const {
        std::cout << (request.subcommand ? subcommandPage(*request.subcommand, formats)
                                         : manualPage(formats));
        // Buffered text may fail only when it is written out, on a full disk for example, so the
        // status waits for the flush.
        return std::cout.flush() ? kExitSuccess : kExitFailure;
    }
    int operator()(const VersionRequest&) const {
        std::cout << versionLine();
        return std::cout.flush() ? kExitSuccess : kExitFailure;
    }
    int operator()(const UsageError& error) const {
        messages.line(withHelpPointer(error.message, error.subcommand));
        return kExitUsage;
    }
    int operator()(const ConvertRequest& request) const {
        // Both names are checked before runConvert starts, and the first unknown one ends the
        // command. An empty sentence means that the name raised no objection.
        for (const auto& name : {request.from, request.to}) {
            if (const std::string problem = unknownFormat(formats, name); !problem.empty()) {
                // Goes through the UsageError overload, so a bad name ends with the same help and
                // status as a parsing error.
                return (*this)(UsageError{problem, Subcommand::convert});
            }
        }
        return runConvert(request, formats, messages);
    }
    int operator()(const ShowRequest& request) const {
        if (const std::string problem = unknownFormat(formats, request.from); !problem.empty()) {
            return (*this)(UsageError{problem, Subcommand::show});
        }
        return runShow(request, formats, messages);
    }
    // The words go on unparsed: runPngCommand reads its own options and reports its own usage
    // errors.
    int operator()(const PngRequest& request) const {
        return runPngCommand(request.words, formats, std::cout, messages);
    }
    int operator()(const CheckRequest& request) const {
        return runCheck(request, formats, std::cout, messages);
    }
};

}  // namespace

int main(int argumentCount, char** arguments) {
    // Made outside the try block so that the handler can still report through it.
    Messages messages(std::cerr);
    try {
        const FormatRegistry formats = pictureFormats();
        const std::vector<std::string> words(arguments + 1, arguments + argumentCount);
        if (words.empty()) {
            std::cerr << synopsis();
            return kExitUsage;
        }
        return std::visit(Dispatch{formats, messages}, parseCommandLine(words));
    } catch (const std::exception& error) {
        // Out of memory, or a terminal that cannot be set up for show.
        return messages.line(error.what());
    }
}
