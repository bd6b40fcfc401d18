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

// No picture format needs more; anything larger is not a picture.
constexpr std::size_t kLargestFile = std::size_t{1} << 28;
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

std::string systemReason() {
    return std::strerror(errno);
}

}  // namespace

std::variant<Bytes, std::string> readWholeFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen()) {
        return systemReason();
    }
    struct stat status {};
    if (::fstat(file.get(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return std::string("it is a directory");
    }
    Bytes bytes;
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
        if (bytes.size() > kLargestFile) {
            return "it is larger than " + std::to_string(kLargestFile >> 20) + " MiB";
        }
    }
}

}  // namespace morrowg1::picture
