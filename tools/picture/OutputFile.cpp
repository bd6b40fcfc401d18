#include "tools/picture/OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/RetryOnInterrupt.h"

namespace morrowg1::picture {

namespace {

constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
constexpr int kMostLinksFollowed = 40;  // as the kernel follows at most

std::string failure(const std::string& path, int error) {
    return path + ": cannot write: " + std::strerror(error);
}

// An open output file whose close is reported, since a full disk may show
// only there; closed anyway when it goes.
class OutputDescriptor {
  public:
    OutputDescriptor() = default;
    explicit OutputDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~OutputDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    OutputDescriptor(OutputDescriptor&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)) {}
    OutputDescriptor& operator=(OutputDescriptor&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    OutputDescriptor(const OutputDescriptor&) = delete;
    OutputDescriptor& operator=(const OutputDescriptor&) = delete;

    int get() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }
    // 0, or the errno of the close; Linux releases the descriptor either way.
    int close() { return ::close(std::exchange(descriptor_, -1)) == 0 ? 0 : errno; }

  private:
    int descriptor_ = -1;
};

// The signals that end the tool at a person's or a service's request wait
// while a temporary name exists, so that it never outlives the tool.
class TerminationSignalsHeld {
  public:
    TerminationSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2}) {
            sigaddset(&held, signal);
        }
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~TerminationSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

  private:
    sigset_t before_{};
};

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
int writeAndClose(OutputDescriptor& file, std::span<const std::uint8_t> bytes) {
    const int writeError = writeAll(file.get(), bytes);
    const int closeError = file.close();
    return writeError != 0 ? writeError : closeError;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name a chain of symbolic links ends at, whether or not a file has that
// name yet: a dangling link is written through, and stays a link.
std::string endOfLinks(std::string path) {
    for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
        std::array<char, PATH_MAX> target{};
        const ssize_t length = readlink(path.c_str(), target.data(), target.size() - 1);
        if (length < 0) {
            return path;
        }
        const std::string next(target.data(), static_cast<std::size_t>(length));
        path = next.starts_with('/') ? next : folderOf(path) + "/" + next;
    }
    return path;
}

// Into a FIFO, a device or a socket (/dev/stdout on a pipe, /dev/null):
// there is no file to replace, and a rename would put a plain file in the
// place of the device. A FIFO that nobody reads is refused at once rather
// than waited on.
std::optional<std::string> writeInto(const std::string& path, std::span<const std::uint8_t> bytes) {
    OutputDescriptor file(open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen()) {
        return errno == ENXIO ? path + ": cannot write: nothing reads from it"
                              : failure(path, errno);
    }
    const int flags = fcntl(file.get(), F_GETFL);
    fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (const int error = writeAndClose(file, bytes); error != 0) {
        return failure(path, error);
    }
    return std::nullopt;
}

// A file with other names is written where it is, so that every name shows
// the new picture; replacing it would leave the others with the old one.
// That gives up the all-or-nothing write for such files only.
std::optional<std::string> writeInPlace(const std::string& path,
                                        std::span<const std::uint8_t> bytes) {
    OutputDescriptor file(open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!file.isOpen()) {
        return failure(path, errno);
    }
    int error = writeAll(file.get(), bytes);
    if (error == 0 && ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0) {
        error = errno;
    }
    const int closeError = file.close();
    error = error != 0 ? error : closeError;
    return error == 0 ? std::nullopt : std::optional<std::string>(failure(path, error));
}

// A short name of its own in the target's folder, whatever the length of
// the target's name.
std::string temporaryName(const std::string& folder, int attempt) {
    return folder + "/.morrowg1-" + std::to_string(getpid()) + "-" + std::to_string(attempt) +
           ".tmp";
}

// A file with no name yet (O_TMPFILE), given one in its folder.
int linkIntoFolder(int descriptor, const std::string& folder, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = temporaryName(folder, attempt);
        // Without /proc, AT_EMPTY_PATH does the same where the tool may use it.
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT &&
             linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
            return 0;
        }
        if (errno != EEXIST) {
            name.clear();
            return errno;
        }
    }
    name.clear();
    return EEXIST;
}

int createNamed(const std::string& folder, mode_t mode, OutputDescriptor& file, std::string& name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = temporaryName(folder, attempt);
        file = OutputDescriptor(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (file.isOpen()) {
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// An existing file's permissions and owners go to the file that replaces it.
void keepModeOf(const struct stat& old, int descriptor) {
    fchmod(descriptor, old.st_mode & kPermissionBits);
    // Only root may give a file away; for anyone else the group may do.
    if (fchown(descriptor, old.st_uid, old.st_gid) == 0) {
        return;
    }
    // Where not even the group may go, the file keeps its writer's, as any
    // new file does.
    [[maybe_unused]] const int groupKept = fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
}

// The name made, whether it was made or not; the file is closed.
int renameOver(OutputDescriptor& file, const std::string& name, const std::string& target,
               int error) {
    const int closeError = file.close();
    error = error != 0 ? error : closeError;
    if (error == 0 && std::rename(name.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0 && !name.empty()) {
        unlink(name.c_str());
    }
    return error;
}

// Where the file system has them, the bytes go to a file without a name
// (O_TMPFILE), so that even SIGKILL leaves nothing behind, and it is named
// only for the moment of the rename; -1 where there are none.
int replaceThroughNamelessFile(const std::string& target, const struct stat* old,
                               std::span<const std::uint8_t> bytes) {
    const std::string folder = folderOf(target);
    OutputDescriptor file(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode));
    if (!file.isOpen()) {
        return -1;
    }
    if (old != nullptr) {
        keepModeOf(*old, file.get());
    }
    int error = writeAll(file.get(), bytes);
    if (error != 0) {
        return error;
    }
    const TerminationSignalsHeld held;
    std::string name;
    if (linkIntoFolder(file.get(), folder, name) != 0) {
        return -1;
    }
    return renameOver(file, name, target, 0);
}

// Elsewhere the name exists from the start, and signals wait until it is
// gone.
int replaceThroughNamedFile(const std::string& target, const struct stat* old,
                            std::span<const std::uint8_t> bytes) {
    const TerminationSignalsHeld held;
    OutputDescriptor file;
    std::string name;
    if (const int error = createNamed(folderOf(target), kNewFileMode, file, name); error != 0) {
        return error;
    }
    if (old != nullptr) {
        keepModeOf(*old, file.get());
    }
    return renameOver(file, name, target, writeAll(file.get(), bytes));
}

std::optional<std::string> replace(const std::string& path, const std::string& target,
                                   const struct stat* old, std::span<const std::uint8_t> bytes) {
    int error = replaceThroughNamelessFile(target, old, bytes);
    if (error < 0) {
        error = replaceThroughNamedFile(target, old, bytes);
    }
    return error == 0 ? std::nullopt : std::optional<std::string>(failure(path, error));
}

}  // namespace

std::optional<std::string> writeFileWhole(const std::string& path,
                                          std::span<const std::uint8_t> bytes) {
    // The kernel follows the links first: /dev/stdout on a pipe names the
    // pipe only that way.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return replace(path, endOfLinks(path), nullptr, bytes);
    }
    if (S_ISDIR(status.st_mode)) {
        return failure(path, EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return writeInto(path, bytes);
    }
    if (status.st_nlink > 1) {
        return writeInPlace(path, bytes);
    }
    return replace(path, endOfLinks(path), &status, bytes);
}

}  // namespace morrowg1::picture
