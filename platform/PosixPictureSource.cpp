#include "platform/PosixPictureSource.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "console/images/PictureNames.h"
#include "console/interfaces/FileDescriptor.h"
#include "platform/PictureFileErrors.h"
#include "platform/RetryOnInterrupt.h"

namespace morrowg1::platform {

namespace {

using console::FileDescriptor;
using console::PictureFailure;

// ---- Finding the file, letter case ignored ------------------------------

struct OpenAttempt {
    int descriptor;
    int error;
};

// O_NONBLOCK so that a FIFO cannot hold up the open; it is refused right after.
OpenAttempt openForReading(const std::string& path) {
    // A name with a zero byte in it cannot exist, and would name another file.
    if (path.find('\0') != std::string::npos) {
        return OpenAttempt{-1, ENOENT};
    }
    const int descriptor = retryOnInterrupt(
        [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
    return OpenAttempt{descriptor, descriptor < 0 ? errno : 0};
}

std::string directoryPart(std::string_view fileName) {
    const auto slash = fileName.find_last_of('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return std::string(slash == 0 ? fileName.substr(0, 1) : fileName.substr(0, slash));
}

std::string_view lastPart(std::string_view fileName) {
    const auto slash = fileName.find_last_of('/');
    return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

bool directoryExists(const std::string& directory) {
    std::error_code error;
    return std::filesystem::is_directory(directory, error);
}

// The entry of the name's directory that matches its last part in any letter
// case; of several, the first in byte order, so the choice is repeatable.
std::optional<std::string> findIgnoringCase(std::string_view fileName) {
    const std::string directory = directoryPart(fileName);
    const std::string_view wanted = lastPart(fileName);
    std::optional<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string candidate = entry->path().filename().string();
        if (console::sameNameIgnoringCase(candidate, wanted) && (!found || candidate < *found)) {
            found = candidate;
        }
    }
    if (!found) {
        return std::nullopt;
    }
    return directory + "/" + *found;
}

// The exact name first, then the same name in any letter case.
OpenAttempt openIgnoringCase(std::string_view fileName) {
    const OpenAttempt exact = openForReading(std::string(fileName));
    if (exact.error != ENOENT || lastPart(fileName).empty()) {
        return exact;
    }
    const std::optional<std::string> match = findIgnoringCase(fileName);
    return match ? openForReading(*match) : exact;
}

// ---- Opening for shared reading -----------------------------------------

// While the file is open other programs may read it but not write it. A
// writer may honour either kind of advisory lock, so both are taken.
int lockForSharedReading(int descriptor) {
    struct flock region {};
    region.l_type = F_RDLCK;
    region.l_whence = SEEK_SET;  // from byte 0, l_len 0: the whole file
    if (retryOnInterrupt([&] { return ::fcntl(descriptor, F_SETLK, &region); }) < 0) {
        if (const int failure = lockErrorNumber(errno); failure != kNoFileError) {
            return failure;
        }
    }
    if (retryOnInterrupt([&] { return ::flock(descriptor, LOCK_SH | LOCK_NB); }) < 0) {
        return lockErrorNumber(errno);
    }
    return kNoFileError;
}

int openImageFile(std::string_view fileName, FileDescriptor& file) {
    const OpenAttempt attempt = openIgnoringCase(fileName);
    if (attempt.descriptor < 0) {
        const bool directoryMissing =
            attempt.error == ENOENT && !directoryExists(directoryPart(fileName));
        return openErrorNumber(attempt.error, directoryMissing);
    }
    file = FileDescriptor(attempt.descriptor);
    struct stat status {};
    if (::fstat(file.get(), &status) < 0) {
        return openErrorNumber(errno, false);
    }
    // A directory, FIFO or device is no picture.
    if (!S_ISREG(status.st_mode)) {
        return console::kPathFileAccessError;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) < 0) {
        return openErrorNumber(errno, false);
    }
    return lockForSharedReading(file.get());
}

// ---- Reading --------------------------------------------------------------

class PosixPictureFile final : public console::PictureFile {
  public:
    explicit PosixPictureFile(FileDescriptor file) : file_(std::move(file)) {}

    // One read; a signal before any byte arrived does not count as one.
    std::variant<std::size_t, PictureFailure> read(std::span<std::uint8_t> buffer) override {
        const ssize_t got =
            retryOnInterrupt([&] { return ::read(file_.get(), buffer.data(), buffer.size()); });
        if (got < 0) {
            return PictureFailure{readErrorNumber(errno)};
        }
        return static_cast<std::size_t>(got);
    }

  private:
    FileDescriptor file_;
};

}  // namespace

console::PictureOpening PosixPictureSource::open(std::string_view fileName) {
    FileDescriptor file;
    if (const int failure = openImageFile(fileName, file); failure != kNoFileError) {
        // The descriptor, if the open got that far, is closed on the way out.
        return PictureFailure{failure};
    }
    return std::make_unique<PosixPictureFile>(std::move(file));
}

}  // namespace morrowg1::platform
