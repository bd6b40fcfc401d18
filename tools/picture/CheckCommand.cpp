// check: what a file is, whether the intro loads it as a screen image and
// what is odd about it, and for any other picture, what the intro would
// make of it and which conversion makes it a screen image.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "tools/picture/Commands.h"
#include "tools/picture/FileAccess.h"
#include "tools/picture/PrintableText.h"
#include "tools/picture/ScreenImageCheck.h"
#include "tools/picture/Usage.h"

namespace morrowg1::picture {

namespace {

constexpr std::string_view kXBinMagic = "XBIN\x1a";
constexpr std::string_view kArtSourceMagic = "morrowg1-art";

bool startsWith(ByteView file, std::string_view magic) {
    // The size is compared first because std::equal reads as many bytes of the file as the magic
    // is long.
    return file.size() >= magic.size() && std::equal(magic.begin(), magic.end(), file.begin());
}

// By name, else by content: the marks of XBin and of the art source, or a
// screen image's header.
const PictureFormat* formatOf(const std::string& path, ByteView file,
                              const FormatRegistry& formats) {
    if (const PictureFormat* named = formats.forReading(path, file)) {
        return named;
    }
    if (startsWith(file, kXBinMagic)) {
        return formats.named(kXBinFormat);
    }
    if (startsWith(file, kArtSourceMagic)) {
        return formats.named(kSourceFormat);
    }
    // The last resort, after the exact marks, and null when this fails too; the callers take null
    // as an unknown format.
    return looksLikeScreenImage(file) ? formats.named(kScreenImageFormat) : nullptr;
}

std::string formatName(const PictureFormat* format) {
    if (format == nullptr) {
        return "no format this tool knows by its name or content";
    }
    if (format->name == kScreenImageFormat) {
        return "a screen image";
    }
    if (format->name == kSourceFormat) {
        return "art source";
    }
    if (format->name == kAnsiFormat) {
        return "ANSI art";
    }
    if (format->name == kBinaryTextFormat) {
        return "a raw screen dump";
    }
    if (format->name == kXBinFormat) {
        return "XBin";
    }
    return format->name;
}

std::string plural(std::size_t count, std::string_view one) {
    return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

// What it is: its format and size, and the picture's size where it reads.
std::string whatItIs(const PictureFormat* format, ByteView file) {
    std::string line = formatName(format) + ", " + plural(file.size(), "byte");
    // A screen image stops here as well, since verdictOf judges it through checkScreenImage
    // instead.
    if (format == nullptr || !format->read || format->name == kScreenImageFormat) {
        return line;
    }
    // The whole file is read just to learn the picture's size. A failure does not end the check
    // but becomes part of the line.
    const ReadResult result = format->read(file);
    if (const auto* failure = std::get_if<FormatFailure>(&result)) {
        return line + ", which does not read: " + failure->reason;
    }
    const Picture& picture = std::get<PictureReading>(result).picture;
    return line + ", a picture of " + std::to_string(picture.width) + " x " +
           std::to_string(picture.height) + " cells";
}

// Repeats what the record claims, without comparing it with the picture. Empty texts are left out,
// and the two numbers appear when either is not zero, as in ", 80 x 25".
std::string sauceLine(ByteView file) {
    const std::optional<SauceRecord> sauce = splitSauce(file).sauce;
    if (!sauce) {
        return "no SAUCE record";
    }
    std::string line = "SAUCE record";
    const auto field = [&](std::string_view label, const std::string& value) {
        if (!value.empty()) {
            line += std::string(label) + "\"" + shortenedText(value, kSauceTitleBytes) + "\"";
        }
    };
    field(": title ", sauce->title);
    field(", author ", sauce->author);
    field(", group ", sauce->group);
    if (sauce->typeInfo1 != 0 || sauce->typeInfo2 != 0) {
        line += ", " + std::to_string(sauce->typeInfo1) + " x " + std::to_string(sauce->typeInfo2);
    }
    if (sauce->iceColours) {
        line += ", iCE colours";
    }
    field(", font ", sauce->fontName);
    return line;
}

// A name as a shell takes it back, for the command to copy.
std::string shellWord(const std::string& name) {
    // The cast matters: isalnum is undefined for the negative values that a char can take beyond
    // ASCII. An empty name is not plain either, since unquoted it would vanish from the command.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char letter) {
        return std::isalnum(static_cast<unsigned char>(letter)) != 0 ||
               std::string_view("._/+-").find(letter) != std::string_view::npos;
    });
    if (plain) {
        return name;
    }
    std::string quoted = "'";
    for (const char letter : name) {
        // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped
        // quote added and the quoting opened again: it's becomes 'it'\''s'.
        quoted += letter == '\'' ? std::string("'\\''") : std::string(1, letter);
    }
    return quoted + "'";
}

// Only a dot after the last slash starts an extension: logo.ans gives logo.bin, while art.d/logo
// gives art.d/logo.bin. A file already called logo.bin gives logo-image.bin, so that the suggested
// command does not write over its own input.
std::string screenImageName(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? path.substr(0, dot)
                                 : path;
    const std::string name = stem + ".bin";
    return name == path ? stem + "-image.bin" : name;
}

std::string conversion(const std::string& path, const PictureFormat* format) {
    // When neither name nor content told the format, the user has to put one in the place of
    // FORMAT.
    const std::string from = format == nullptr ? "--from FORMAT " : "";
    return std::string(kToolName) + " convert " + from + shellWord(path) + " " +
           shellWord(screenImageName(path)) + " makes a screen image of it";
}

// The intro reads any file as a screen image: its first bytes as the header
// and the rest as cells.
std::string whatTheIntroWouldDo(const ImageCheck& asImage) {
    if (!asImage.loads) {
        return "not a screen image: the program would stop with \"Bad file mode\", since " +
               asImage.failure;
    }
    return "not a screen image: the program would load its bytes as a header and show the rest "
           "as cells, character and attribute bytes, as they are";
}

// The lines go to the output in this order; loads decides the exit code.
struct Verdict {
    std::vector<std::string> lines;
    bool loads = false;
};

// The first two lines, format and SAUCE, are there for any file. After them a file of another or
// unknown format gets what the intro would do and a conversion, and a screen image gets its
// verdict and any oddities.
Verdict verdictOf(const std::string& path, ByteView file, const FormatRegistry& formats) {
    const PictureFormat* format = formatOf(path, file, formats);
    Verdict verdict{{whatItIs(format, file), sauceLine(file)}, false};
    const ImageCheck asImage = checkScreenImage(file);
    // loads stays false here even if the check says the bytes would load, because they would not
    // show the picture that the file holds.
    if (format == nullptr || format->name != kScreenImageFormat) {
        verdict.lines.push_back(whatTheIntroWouldDo(asImage));
        verdict.lines.push_back(conversion(path, format));
        return verdict;
    }
    if (!asImage.loads) {
        verdict.lines.push_back("not a screen image the program loads: " + asImage.failure);
        return verdict;
    }
    verdict.loads = true;
    if (asImage.oddities.empty()) {
        verdict.lines.push_back("a screen image the program loads, nothing odd about it");
        return verdict;
    }
    verdict.lines.push_back("a screen image the program loads, but:");
    verdict.lines.insert(verdict.lines.end(), asImage.oddities.begin(), asImage.oddities.end());
    return verdict;
}

}  // namespace

// Succeeds only for a screen image that the program loads, oddities or not, so a script can go by
// the exit code. A file that cannot be read gives no verdict lines, only the error.
int runCheck(const CheckRequest& request, const FormatRegistry& formats, std::ostream& out,
             Messages& messages) {
    const auto file = readWholeFile(request.input);
    if (const auto* reason = std::get_if<std::string>(&file)) {
        return messages.error(request.input, "cannot read: " + *reason);
    }
    const Verdict verdict = verdictOf(request.input, std::get<Bytes>(file), formats);
    const std::string name = printableText(request.input);
    for (const std::string& line : verdict.lines) {
        // The lines can carry text out of the file, such as a SAUCE title, so they pass through
        // printableText just as the name does.
        out << name << ": " << printableText(line) << '\n';
    }
    // Output may still be buffered, and a failed write might show only when it is flushed; this
    // has to come before the exit code is chosen.
    if (!out.flush()) {
        return messages.line("standard output: cannot write the verdict");
    }
    return verdict.loads ? kExitSuccess : kExitFailure;
}

}  // namespace morrowg1::picture
