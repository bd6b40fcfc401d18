// The build's maker of manual pages: a program's help on standard input,
// its man(7) source on standard output.
//
// morrowg1-manual-page TITLE SECTION DATE SOURCE MANUAL [NAME-LINE]
//
// With NAME-LINE, the help is a short usage ("Usage: ..."), and NAME-LINE
// the page's NAME; without, the help is laid out as a manual page already.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <span>
#include <string>

#include "tools/manual/ManualPage.h"
#include "tools/manual/UsageText.h"

int main(int argc, char* argv[]) {
    const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() != 6 && arguments.size() != 7) {
        std::fputs("usage: morrowg1-manual-page TITLE SECTION DATE SOURCE MANUAL [NAME-LINE]\n",
                   stderr);
        return 2;
    }
    const std::string help{std::istreambuf_iterator<char>(std::cin),
                           std::istreambuf_iterator<char>()};
    const morrowg1::manual::PageHeading heading{arguments[1], arguments[2], arguments[3],
                                                arguments[4], arguments[5]};
    const std::string text =
        arguments.size() == 7 ? morrowg1::manual::manualFromUsage(help, arguments[6]) : help;
    std::cout << morrowg1::manual::roffPage(text, heading);
    return std::cout.flush() ? 0 : 1;
}
