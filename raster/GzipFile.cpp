/*
 * Reads a file through zlib in chunks of 16384 bytes until nothing more comes, gathering the
 * uncompressed bytes in memory.
 */
#include "raster/GzipFile.h"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace morrowg1::raster {

namespace {

struct GzipCloser {
    void operator()(gzFile file) const { gzclose(file); }
};
using GzipHandle = std::unique_ptr<gzFile_s, GzipCloser>;

}  // namespace

std::variant<std::vector<std::uint8_t>, std::string> readGzipFile(const std::string& path) {
    const GzipHandle file(gzopen(path.c_str(), "rb"));
    if (!file) {
        return path + ": cannot read: " + std::strerror(errno);
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 16384> chunk{};
    for (;;) {
        const int got = gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
        if (got < 0) {
            int code = 0;
            // The message is copied into the returned string before the handle closes, as zlib's
            // text lives no longer than the handle.
            return path + ": " + gzerror(file.get(), &code);
        }
        if (got == 0) {
            return bytes;
        }
        // Only the bytes just read are added; a last chunk is often partly filled.
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
}

}  // namespace morrowg1::raster
