// The server's Ed25519 host key in its state folder: made on the first
// start, readable by the server's user alone, the same key after every
// restart, so that visitors' clients recognise the host.
#pragma once

#include <libssh/libssh.h>

#include <filesystem>
#include <memory>

namespace morrowg1::server {

struct HostKeyRelease {
    void operator()(ssh_key key) const { ssh_key_free(key); }
};
using HostKey = std::unique_ptr<ssh_key_struct, HostKeyRelease>;

inline constexpr const char* kHostKeyFileName = "ssh_host_ed25519_key";

// Throws std::runtime_error naming the file and the reason: a folder that
// cannot be made, a key file others may read, a file that holds no key.
HostKey loadOrMakeHostKey(const std::filesystem::path& stateDirectory);

}  // namespace morrowg1::server
