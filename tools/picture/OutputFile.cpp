#include "tools/picture/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/RetryOnInterrupt.h"

namespace morrowg1::picture {

namespace {

constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file

std::string failure(const std::string& path, int error) {
    return path + ": cannot write: " + std::strerror(error);
}

struct TemporaryFile {
    std::string path;
    int descriptor = -1;
};

// In the target's own folder, so that the rename stays on one file system.
std::optional<TemporaryFile> createTemporaryBeside(const std::string& path, int& error) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        TemporaryFile file{path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt),
                           -1};
        file.descriptor =
            open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (file.descriptor >= 0) {
            return file;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    error = errno;
    return std::nullopt;
}

// 0, or the errno of the first failure.
int writeAll(int descriptor, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = platform::retryOnInterrupt(
            [&] { return write(descriptor, bytes.data(), bytes.size()); });
        if (written < 0) {
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// A full disk may show only at the close.
int writeAndClose(int descriptor, std::span<const std::uint8_t> bytes) {
    const int writeError = writeAll(descriptor, bytes);
    const int closeError = close(descriptor) == 0 ? 0 : errno;
    return writeError != 0 ? writeError : closeError;
}

// A device, a FIFO or a socket (/dev/stdout on a pipe, /dev/null) is
// written into: there is no file to replace, and a rename would put a plain
// file in the place of the device.
bool isStreamLike(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISDIR(status.st_mode);
}

std::optional<std::string> writeInto(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor < 0) {
        return failure(path, errno);
    }
    if (const int error = writeAndClose(descriptor, bytes); error != 0) {
        return failure(path, error);
    }
    return std::nullopt;
}

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

// The file that a symbolic link names is the one replaced, beside itself,
// and the link stays; /dev/stdout into a file comes here too.
std::string fileToReplace(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    const std::unique_ptr<char, FreeDeleter> resolved(::realpath(path.c_str(), nullptr));
    return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

std::optional<std::string> writeFileWhole(const std::string& path,
                                          std::span<const std::uint8_t> bytes) {
    if (isStreamLike(path)) {
        return writeInto(path, bytes);
    }
    const std::string target = fileToReplace(path);
    int error = 0;
    const auto temporary = createTemporaryBeside(target, error);
    if (!temporary) {
        return failure(path, error);
    }
    error = writeAndClose(temporary->descriptor, bytes);
    if (error == 0 && std::rename(temporary->path.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error == 0) {
        return std::nullopt;
    }
    unlink(temporary->path.c_str());
    return failure(path, error);
}

}  // namespace morrowg1::picture
