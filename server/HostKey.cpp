/*
 * Loads the host key from the state folder, generating it first when the file is absent. A new key
 * is written to a temporary file, flushed, and then linked to its final name, which never replaces
 * a key already there. Whether the key is old or new, readKey checks the file and loads it from
 * disk, so servers that start together end up with the same one. Each failure is thrown through
 * fail() with the path it concerns.
 */
#include "server/HostKey.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/interfaces/FileDescriptor.h"

namespace morrowg1::server {

namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
// Any group or other permission counts: 0640 & 0077 leaves 0040 and is refused, 0600 leaves 0.
constexpr mode_t kOthersBits = 0077;

[[noreturn]] void fail(const std::filesystem::path& path, std::string_view reason) {
    throw std::runtime_error(path.string() + ": " + std::string(reason));
}

// An existing folder is accepted as it is; missing parents are not made, and mkdir's error is
// reported.
void makeFolder(const std::filesystem::path& folder) {
    if (mkdir(folder.c_str(), kPrivateFolder) != 0 && errno != EEXIST) {
        fail(folder, std::strerror(errno));
    }
}

HostKey readKey(const std::filesystem::path& path) {
    struct stat status {};
    // lstat looks at the name itself, so a symbolic link is refused below as not regular, even
    // when it points to a key.
    if (lstat(path.c_str(), &status) != 0) {
        fail(path, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        fail(path, "not a regular file");
    }
    if ((status.st_mode & kOthersBits) != 0) {
        fail(path, "the host key may be read by others: make it mode 0600");
    }
    ssh_key key = nullptr;
    if (ssh_pki_import_privkey_file(path.c_str(), nullptr, nullptr, nullptr, &key) != SSH_OK) {
        fail(path, "holds no private key");
    }
    // Owned before the type check, so that the exception from fail() frees the key.
    HostKey owned(key);
    if (ssh_key_type(key) != SSH_KEYTYPE_ED25519) {
        fail(path, "not an Ed25519 key");
    }
    return owned;
}

// write may take only part of the text, so the loop drops what was taken and offers the rest; an
// interrupted call is tried again.
void writeWhole(int descriptor, std::string_view text, const std::filesystem::path& path) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            fail(path, std::strerror(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Written beside the key's name and linked into place, so another server
// starting at the same moment finds either no key or a whole one.
void writeNewKey(const std::filesystem::path& path) {
    ssh_key key = nullptr;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK) {
        fail(path, "could not make an Ed25519 key");
    }
    const HostKey owned(key);
    char* text = nullptr;
    if (ssh_pki_export_privkey_base64(key, nullptr, nullptr, nullptr, &text) != SSH_OK) {
        fail(path, "could not write the new key");
    }
    const std::string encoded(text);
    ssh_string_free_char(text);
    const std::filesystem::path temporary = path.string() + ".new." + std::to_string(getpid());
    {
        console::FileDescriptor file(open(
            temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFile));
        if (!file.isOpen()) {
            fail(temporary, std::strerror(errno));
        }
        writeWhole(file.get(), encoded, temporary);
        // Flushed before linking, so the final name is not given to contents still waiting to
        // reach the disk.
        if (fsync(file.get()) != 0) {
            fail(temporary, std::strerror(errno));
        }
    }
    // link fails with EEXIST where rename would overwrite: a key another server has just put there
    // stays, and that counts as success.
    const int linked = link(temporary.c_str(), path.c_str());
    // Kept now because unlink may change errno.
    const int linkError = errno;
    unlink(temporary.c_str());
    if (linked != 0 && linkError != EEXIST) {
        fail(path, std::strerror(linkError));
    }
}

}  // namespace

HostKey loadOrMakeHostKey(const std::filesystem::path& stateDirectory) {
    makeFolder(stateDirectory);
    const std::filesystem::path path = stateDirectory / kHostKeyFileName;
    if (access(path.c_str(), F_OK) != 0) {
        writeNewKey(path);
    }
    return readKey(path);
}

}  // namespace morrowg1::server
