// Which of the libraries a window brings a running program has mapped, read
// from /proc/PID/maps: the window's own module, SDL, and the libraries of
// the window systems and of sound under it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace morrowg1::e2e {

// The paths of those libraries, once each, in the order they are mapped.
std::vector<std::string> windowLibrariesMappedBy(pid_t pid);

}  // namespace morrowg1::e2e
