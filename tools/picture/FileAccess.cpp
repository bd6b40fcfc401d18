#include "tools/picture/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/interfaces/FileDescriptor.h"
#include "platform/RetryOnInterrupt.h"

namespace morrowg1::picture {

namespace {

using console::FileDescriptor;

// No picture format needs more (the largest picture, as a raw dump, takes
// half as much); anything larger is not a picture, and is refused before
// it is read.
constexpr std::size_t kLargestFile = std::size_t{64} << 20;
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

std::string systemReason() {
    return std::strerror(errno);
}

// Pictures are files: a FIFO or a device is refused, as the intro's loader
// refuses them, rather than waited on or read without end.
std::string notAFile(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a directory";
    }
    if (S_ISFIFO(mode)) {
        return "it is a FIFO, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a file";
    }
    return "it is not a file";
}

std::string tooLarge() {
    return "it is larger than " + std::to_string(kLargestFile >> 20) +
           " MiB, more than any picture";
}

}  // namespace

std::variant<Bytes, std::string> readWholeFile(const std::string& path) {
    // Without blocking: a FIFO with no writer, or a lease, would hold the
    // open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.isOpen()) {
        return systemReason();
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return systemReason();
    }
    if (!S_ISREG(status.st_mode)) {
        return notAFile(status.st_mode);
    }
    if (static_cast<std::size_t>(status.st_size) > kLargestFile) {
        return tooLarge();
    }
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    for (;;) {
        const std::size_t before = bytes.size();
        bytes.resize(before + kReadChunk);
        const ssize_t count = platform::retryOnInterrupt(
            [&] { return ::read(file.get(), bytes.data() + before, kReadChunk); });
        if (count < 0) {
            return systemReason();
        }
        bytes.resize(before + static_cast<std::size_t>(count));
        if (count == 0) {
            return bytes;
        }
        // A file that grows while it is read.
        if (bytes.size() > kLargestFile) {
            return tooLarge();
        }
    }
}

}  // namespace morrowg1::picture
