// The build's maker of manual pages: a program's help on standard input,
// its man(7) source on standard output.
//
// morrowg1-manual-page [--usage NAME-LINE] [--more FILE] TITLE SECTION DATE SOURCE MANUAL
//
// With --usage, the help is a short usage ("Usage: ..."), and NAME-LINE the
// page's NAME; without, the help is laid out as a manual page already.
// --more adds the sections in FILE, laid out as a manual page, after the
// help's: what the help has no room for, such as where an install put files.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/manual/ManualPage.h"
#include "tools/manual/UsageText.h"

namespace {

std::string wholeStream(std::istream& stream) {
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

int usageError() {
    std::fputs(
        "usage: morrowg1-manual-page [--usage NAME-LINE] [--more FILE] TITLE SECTION DATE SOURCE "
        "MANUAL\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
    arguments = arguments.subspan(1);
    std::optional<std::string> nameLine;
    std::optional<std::string> moreFile;
    while (arguments.size() >= 2 && std::string_view(arguments[0]).starts_with("--")) {
        const std::string_view option = arguments[0];
        if (option == "--usage") {
            nameLine = arguments[1];
        } else if (option == "--more") {
            moreFile = arguments[1];
        } else {
            return usageError();
        }
        arguments = arguments.subspan(2);
    }
    if (arguments.size() != 5) {
        return usageError();
    }
    const morrowg1::manual::PageHeading heading{arguments[0], arguments[1], arguments[2],
                                                arguments[3], arguments[4]};
    const std::string help = wholeStream(std::cin);
    std::string text = nameLine ? morrowg1::manual::manualFromUsage(help, *nameLine) : help;
    if (moreFile) {
        std::ifstream more(*moreFile);
        if (!more) {
            std::fprintf(stderr, "morrowg1-manual-page: cannot read %s\n", moreFile->c_str());
            return 1;
        }
        text += '\n' + wholeStream(more);
    }
    std::cout << morrowg1::manual::roffPage(text, heading);
    return std::cout.flush() ? 0 : 1;
}
