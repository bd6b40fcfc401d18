// The png subcommand's words: options, then the input and the output file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "tools/picture/png/PngPicture.h"

namespace morrowg1::picture {

struct PngCommandLine {
    PngPictureOptions options;
    std::string input;
    std::string output;
};

struct PngHelpWanted {};

// What to do, or one line saying what is wrong with the words.
std::variant<PngCommandLine, PngHelpWanted, std::string> parsePngCommandLine(
    std::span<const std::string> words);

std::string_view pngUsage();

}  // namespace morrowg1::picture
