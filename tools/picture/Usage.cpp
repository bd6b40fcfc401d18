#include "tools/picture/Usage.h"

#include <algorithm>

namespace morrowg1::picture {

namespace {

constexpr std::string_view kSynopsis =
    "SYNOPSIS\n"
    "    morrowg1-picture convert [--from FORMAT] [--to FORMAT] IN OUT\n"
    "    morrowg1-picture show [--from FORMAT] FILE\n"
    "    morrowg1-picture check FILE\n"
    "    morrowg1-picture png [OPTION]... IN OUT.png\n"
    "    morrowg1-picture --help\n";

constexpr std::string_view kName =
    "NAME\n"
    "    morrowg1-picture - convert, check and show text-mode pictures\n";

constexpr std::string_view kDescription =
    "DESCRIPTION\n"
    "    convert  reads IN and writes OUT. The formats follow the file names\n"
    "             (.art source, .ans, .xb, .png) unless --from and --to name\n"
    "             them. A .bin is read as a screen image when its header says\n"
    "             so and as a raw dump otherwise; it is written as a screen\n"
    "             image unless --to bin. The screen image and the source hold\n"
    "             one 80 x 25 page: a larger picture is cut, a smaller one is\n"
    "             padded with black spaces, and bright backgrounds (iCE\n"
    "             colours) become the nearest of the page's eight, each with a\n"
    "             warning. OUT appears whole or not at all.\n"
    "    show     shows FILE in the terminal as the program shows its pictures,\n"
    "             blinking cells blinking, until a key is pressed.\n"
    "    png      draws IN into a PNG file with the PC's font and palette;\n"
    "             see morrowg1-picture png --help for its options.\n"
    "    check    says whether FILE is a screen image that the program loads,\n"
    "             and what is odd about it: a short file, a length other than\n"
    "             4000, a marker other than 0xFD, blinking cells.\n"
    "\n"
    "    A SAUCE record at the end of a file is read: its width and lines,\n"
    "    its iCE flag, letter spacing and font name. Pictures read from ANSI\n"
    "    art, raw dumps and XBin keep their record when written back to one.\n";

constexpr std::string_view kExitStatus =
    "EXIT STATUS\n"
    "    0  done; for check, the file is a screen image the program loads\n"
    "    1  a file could not be read, understood or written; for check, the\n"
    "       file is no such screen image\n"
    "    2  the command line makes no sense\n";

constexpr std::string_view kExamples =
    "EXAMPLES\n"
    "    morrowg1-picture convert castle.ans zor1.bin\n"
    "    morrowg1-picture convert --to bin zor1.bin dump.bin\n"
    "    morrowg1-picture show zor1.bin\n"
    "    morrowg1-picture check zor1.bin\n";

std::string formatList(const FormatRegistry& formats) {
    std::size_t widest = 0;
    for (const PictureFormat& format : formats.formats()) {
        widest = std::max(widest, format.name.size());
    }
    std::string text = "FORMATS\n";
    for (const PictureFormat& format : formats.formats()) {
        text += "    " + format.name + std::string(widest + 2 - format.name.size(), ' ') +
                format.description;
        if (!format.read) {
            text += " (written only)";
        } else if (!format.write) {
            text += " (read only)";
        }
        text += '\n';
    }
    return text;
}

}  // namespace

std::string manualPage(const FormatRegistry& formats) {
    std::string page;
    for (const std::string_view section : {kName, kSynopsis, kDescription}) {
        page += section;
        page += '\n';
    }
    page += formatList(formats);
    page += '\n';
    page += kExitStatus;
    page += '\n';
    page += kExamples;
    return page;
}

std::string synopsis() {
    return std::string(kSynopsis) + "Try 'morrowg1-picture --help' for more.\n";
}

}  // namespace morrowg1::picture
