// morrowg1-picture: the picture tool.
//   morrowg1-picture convert IN OUT   (.art is source, anything else a screen image)
//   morrowg1-picture png [OPTION]... IN OUT.png
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/picture/ArtSource.h"
#include "tools/picture/ImageFile.h"
#include "tools/picture/png/PngCommand.h"

namespace {

using morrowg1::console::ArtError;
using morrowg1::console::PageBytes;

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        return std::nullopt;
    }
    return contents;
}

bool writeWholeFile(const std::string& path, std::string_view contents) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    file.close();
    return static_cast<bool>(file);
}

int fail(const std::string& message) {
    std::cerr << "morrowg1-picture: " << message << '\n';
    return kExitFailure;
}

int compile(const std::string& sourcePath, const std::string& imagePath) {
    const auto source = readWholeFile(sourcePath);
    if (!source) {
        return fail("cannot read " + sourcePath);
    }
    const auto parsed = morrowg1::console::parseArtSource(*source);
    if (const auto* error = std::get_if<ArtError>(&parsed)) {
        return fail(error->describe(sourcePath));
    }
    const auto image = morrowg1::console::encodeScreenImage(std::get<PageBytes>(parsed));
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    if (!writeWholeFile(imagePath, bytes)) {
        return fail("cannot write " + imagePath);
    }
    return kExitSuccess;
}

int decompile(const std::string& imagePath, const std::optional<std::string>& sourcePath) {
    const auto image = readWholeFile(imagePath);
    if (!image) {
        return fail("cannot read " + imagePath);
    }
    const std::vector<std::uint8_t> bytes(image->begin(), image->end());
    const auto decoded = morrowg1::console::decodeScreenImage(bytes);
    if (const auto* error = std::get_if<std::string>(&decoded)) {
        return fail(imagePath + ": " + *error);
    }
    const std::string source = morrowg1::console::writeArtSource(std::get<PageBytes>(decoded));
    if (!sourcePath) {
        std::cout << source;
        return std::cout.flush() ? kExitSuccess : fail("cannot write standard output");
    }
    if (!writeWholeFile(*sourcePath, source)) {
        return fail("cannot write " + *sourcePath);
    }
    return kExitSuccess;
}

bool isSourceName(std::string_view path) {
    return path.ends_with(".art");
}

int usage() {
    std::cerr << "usage: morrowg1-picture convert IN OUT\n"
                 "       morrowg1-picture png [OPTION]... IN OUT.png\n";
    return kExitUsage;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    const std::vector<std::string> words(arguments + 1, arguments + argumentCount);
    if (!words.empty() && words[0] == "png") {
        return morrowg1::picture::runPngCommand(std::span(words).subspan(1), std::cout, std::cerr);
    }
    if (words.size() != 3 || words[0] != "convert") {
        return usage();
    }
    if (isSourceName(words[1])) {
        return compile(words[1], words[2]);
    }
    return decompile(words[1], words[2]);
}
