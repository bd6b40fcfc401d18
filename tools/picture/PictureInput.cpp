#include "tools/picture/PictureInput.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/picture/ArtSource.h"
#include "tools/picture/ImageFile.h"

namespace morrowg1::picture {

namespace {

struct ReadFailure {
    std::string message;
};

std::variant<std::string, ReadFailure> wholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return ReadFailure{path + ": cannot read: " + std::strerror(errno)};
    }
    std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        return ReadFailure{path + ": cannot read the whole file"};
    }
    return contents;
}

}  // namespace

std::variant<console::PageBytes, std::string> readPicture(const std::string& path) {
    const auto contents = wholeFile(path);
    if (const auto* failure = std::get_if<ReadFailure>(&contents)) {
        return failure->message;
    }
    const std::string& bytes = std::get<std::string>(contents);
    if (path.ends_with(".art")) {
        auto parsed = console::parseArtSource(bytes);
        if (const auto* error = std::get_if<console::ArtError>(&parsed)) {
            return error->describe(path);
        }
        return std::get<console::PageBytes>(parsed);
    }
    const std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
    auto decoded = console::decodeScreenImage(image);
    if (const auto* error = std::get_if<std::string>(&decoded)) {
        return path + ": " + *error;
    }
    return std::get<console::PageBytes>(decoded);
}

}  // namespace morrowg1::picture
