// The formats by name and by file name extension: the ones in this library,
// and any that the program adds (such as PNG, which only writes).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/picture/Bytes.h"
#include "tools/picture/Picture.h"

namespace morrowg1::picture {

using PictureReader = std::function<ReadResult(ByteView file)>;
using PictureWriter = std::function<WriteResult(const Picture& picture)>;

struct PictureFormat {
    std::string name;
    // The extension that picks the format by default, with its dot; empty
    // for none.
    std::string extension;
    std::string description;
    PictureReader read;   // empty for a format the tool only writes
    PictureWriter write;  // empty for a format the tool only reads
    // Other extensions that pick it too, such as the scene's names for ANSI
    // text (".nfo", ".diz").
    std::vector<std::string> otherExtensions = {};
};

// Names that the conversion rules refer to.
inline constexpr std::string_view kScreenImageFormat = "image";
inline constexpr std::string_view kSourceFormat = "source";
inline constexpr std::string_view kAnsiFormat = "ans";
inline constexpr std::string_view kBinaryTextFormat = "bin";
inline constexpr std::string_view kXBinFormat = "xb";
// ".bin" stands for two formats: read by content, written as a screen image.
inline constexpr std::string_view kBinExtension = ".bin";

class FormatRegistry {
  public:
    // A format of a name already known replaces it.
    void add(PictureFormat format);

    std::span<const PictureFormat> formats() const { return formats_; }
    const PictureFormat* named(std::string_view name) const;
    // The format a file is written in by default, from its name; null when
    // the name does not tell.
    const PictureFormat* forWritingTo(std::string_view path) const;
    // The format a file is read in by default, from its name and, for a
    // ".bin", its header; null when neither tells.
    const PictureFormat* forReading(std::string_view path, ByteView file) const;

  private:
    const PictureFormat* withExtensionOf(std::string_view path) const;

    std::vector<PictureFormat> formats_;
};

// Empty when there is no name or the name is a format this build knows; else
// the sentence that says so and lists the formats.
std::string unknownFormat(const FormatRegistry& formats, const std::optional<std::string>& name);

// image, source, ans, bin and xb.
FormatRegistry standardFormats();

// Whether a ".bin" file's header makes it a screen image rather than a raw
// screen dump.
bool looksLikeScreenImage(ByteView file);

}  // namespace morrowg1::picture
