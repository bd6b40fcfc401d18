/*
 * Reads a file whole into memory, then picks the parser by the file's name: the art source for
 * .art, a screen image for anything else. Either way the caller gets a page or one message that
 * names the file.
 */
#include "tools/picture/PictureInput.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/picture/ArtSource.h"
#include "tools/picture/ImageFile.h"

namespace morrowg1::picture {

namespace {

struct ReadFailure {
    std::string message;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Through stdio rather than a stream: a directory or a device that fails
// mid-read must give an error, not an exception.
std::variant<std::string, ReadFailure> wholeFile(const std::string& path) {
    // The file is closed on every way out; unique_ptr does not call the closer for a null pointer.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return ReadFailure{path + ": cannot read: " + std::strerror(errno)};
    }
    std::string contents;
    std::array<char, 65536> chunk{};
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        contents.append(chunk.data(), got);
        // A short read means the end or an error, and ferror below tells which. A file of exactly
        // 65536 bytes takes a second read, which gets 0.
        if (got < chunk.size()) {
            break;
        }
    }
    if (std::ferror(file.get()) != 0) {
        return ReadFailure{path + ": cannot read: " + std::strerror(errno)};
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
    // The match is exact as to case: a name ending in .ART is decoded as a screen image.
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
        // The decoder's message lacks the path, so it is added here; describe is given it instead.
        return path + ": " + *error;
    }
    return std::get<console::PageBytes>(decoded);
}

}  // namespace morrowg1::picture
