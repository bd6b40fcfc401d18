/*
 * Keeps the formats in a list and finds one by exact name or by the end of a path, ignoring case.
 * Reading and writing share the extension search and part only at ".bin", which no standard format
 * claims as its extension: writing takes the screen image, reading lets the file's header choose.
 * Lookups return pointers into the list, or null when nothing matches. All formats should
 * therefore be added before a pointer is kept, since a later add may move or replace what it
 * points to.
 */
#include "tools/picture/FormatRegistry.h"

#include <algorithm>
#include <cctype>

#include "tools/picture/Formats.h"
#include "tools/picture/ImageFile.h"

namespace morrowg1::picture {

using console::ScreenImageHeader;

namespace {

// The scene's names for ANSI text: release notes, BBS file descriptions
// (FILE_ID.DIZ among them), ASCII art.
const std::vector<std::string> kAnsiTextExtensions = {".asc", ".diz", ".nfo"};

// The size test must come first: with a text shorter than the ending, the start of the comparison
// would lie before the text. For "A.NFO" and ".nfo" the last four characters are compared.
bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7F
    // can be, so each letter goes through unsigned char.
    const auto lower = [](char letter) { return std::tolower(static_cast<unsigned char>(letter)); };
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(),
                      text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace

void FormatRegistry::add(PictureFormat format) {
    const auto known =
        std::find_if(formats_.begin(), formats_.end(),
                     [&](const PictureFormat& other) { return other.name == format.name; });
    // A replacement takes the old format's position in the list, so the order in which extensions
    // are tried stays as it was.
    if (known != formats_.end()) {
        *known = std::move(format);
    } else {
        formats_.push_back(std::move(format));
    }
}

const PictureFormat* FormatRegistry::named(std::string_view name) const {
    const auto found =
        std::find_if(formats_.begin(), formats_.end(),
                     [&](const PictureFormat& format) { return format.name == name; });
    return found == formats_.end() ? nullptr : &*found;
}

const PictureFormat* FormatRegistry::withExtensionOf(std::string_view path) const {
    const auto named = [&](const std::string& extension) {
        // Every path ends with the empty string. Without this test a format that has no extension,
        // such as the screen image, would match any path.
        return !extension.empty() && endsWithIgnoringCase(path, extension);
    };
    // The first match in the order of adding wins. An added format that shares an extension with
    // an earlier one is reached only by its name.
    const auto found =
        std::find_if(formats_.begin(), formats_.end(), [&](const PictureFormat& format) {
            return named(format.extension) ||
                   std::any_of(format.otherExtensions.begin(), format.otherExtensions.end(), named);
        });
    return found == formats_.end() ? nullptr : &*found;
}

const PictureFormat* FormatRegistry::forWritingTo(std::string_view path) const {
    // This has to be asked before the extension search, which finds nothing for ".bin" among the
    // standard formats.
    if (endsWithIgnoringCase(path, kBinExtension)) {
        return named(kScreenImageFormat);
    }
    return withExtensionOf(path);
}

const PictureFormat* FormatRegistry::forReading(std::string_view path, ByteView file) const {
    if (endsWithIgnoringCase(path, kBinExtension)) {
        return named(looksLikeScreenImage(file) ? kScreenImageFormat : kBinaryTextFormat);
    }
    return withExtensionOf(path);
}

// The program does not look at the marker, so neither is it required here.
// A raw dump starts the same only with a black-on-black first cell followed
// by glyph 0xB8 and a length that fits the file: rare enough to take the
// header's word.
bool looksLikeScreenImage(ByteView file) {
    // The header's fields may be read only once all its bytes are known to be there.
    if (file.size() < ScreenImageHeader::kSize) {
        return false;
    }
    const auto header = ScreenImageHeader::of(file);
    // The length is a lower bound, not an exact match, so bytes after the data do not matter. With
    // a 7-byte header giving 4000 data bytes, a file of 4007 bytes or more passes and one of 4006
    // counts as a raw dump.
    return header.segment() == console::kColourTextSegment &&
           ScreenImageHeader::kSize + header.length() <= file.size();
}

std::string unknownFormat(const FormatRegistry& formats, const std::optional<std::string>& name) {
    if (!name || formats.named(*name) != nullptr) {
        return {};
    }
    std::string known;
    for (const PictureFormat& format : formats.formats()) {
        if (!known.empty()) {
            known += ", ";
        }
        known += format.name;
    }
    return "unknown format " + *name + "; the formats are " + known;
}

FormatRegistry standardFormats() {
    FormatRegistry registry;
    // The empty second field is the extension: the screen image here and the raw dump below both
    // leave it out, because ".bin" is settled by forWritingTo and forReading.
    registry.add({std::string(kScreenImageFormat), "",
                  "the program's screen image file: a 7-byte header, then the 80 x 25 page",
                  readScreenImage, writeScreenImage});
    registry.add({std::string(kSourceFormat), ".art",
                  "the editable art source of art/: glyphs, foregrounds, backgrounds",
                  readArtSourceFile, writeArtSourceFile});
    registry.add({std::string(kAnsiFormat), ".ans",
                  "ANSI art: code page 437 text with ANSI.SYS colour and cursor sequences",
                  readAnsi, writeAnsi, kAnsiTextExtensions});
    registry.add({std::string(kBinaryTextFormat), "",
                  "the raw screen dump: character and attribute bytes, 160 bytes a row",
                  readBinaryText, writeBinaryText});
    registry.add({std::string(kXBinFormat), ".xb",
                  "XBin: header, palette, font and compressed cells", readXBin, writeXBin});
    return registry;
}

}  // namespace morrowg1::picture
