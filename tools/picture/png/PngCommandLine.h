// The png subcommand's words: options, then the input and the output file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "tools/picture/png/PngPicture.h"

namespace morrowg1::picture {

struct PngCommandLine {
    PngPictureOptions options;
    // Empty: the one the picture's SAUCE record asks for.
    std::optional<int> letterSpacing;
    std::optional<std::string> from;  // a format name, as given
    std::string input;
    std::string output;
};

struct PngHelpWanted {};

// What to do, or one sentence saying what is wrong with the words.
std::variant<PngCommandLine, PngHelpWanted, std::string> parsePngCommandLine(
    std::span<const std::string> words);

}  // namespace morrowg1::picture
