// Output files that appear whole or not at all: the bytes go to a file
// without a name (or, where the file system has none, a short temporary
// name, with the termination signals held) beside the target, which is put
// in its place only once they are all written, so a failure or a signal
// leaves no partial file behind. The replaced file's mode and owners go to
// the new one. A file with other hard links is written in place instead, so
// that every name keeps showing the same file. A symbolic link stays, and
// the file it names (there yet or not) is written; a device or a FIFO, which
// cannot be replaced, is written into, and a FIFO that nothing reads is
// refused rather than waited on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace morrowg1::picture {

// Nothing, or one line naming the file and what went wrong.
std::optional<std::string> writeFileWhole(const std::string& path,
                                          std::span<const std::uint8_t> bytes);

}  // namespace morrowg1::picture
