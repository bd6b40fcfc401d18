// Reading with a deadline and writing everything, on blocking descriptors.
// The descriptors may be shared with the shell, so they are never switched
// to non-blocking mode: waiting is done with poll().
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"

namespace morrowg1::platform {

// Waits until the descriptor is readable or the deadline passes, then reads
// what is there. End of file and read errors (EIO once a terminal vanished)
// both give Ended: the stream will not give more. A byte in the wake pipe
// (its read end, or -1 for none) ends the wait early as Woken, the pipe
// emptied. A descriptor of -1 is never readable: only the deadline or a
// wake ends the wait.
console::ReadResult readWithDeadline(int descriptor, std::span<std::uint8_t> buffer,
                                     std::optional<console::TimePoint> deadline,
                                     int wakeDescriptor = -1);

enum class WriteOutcome {
    Complete,
    Vanished,  // the far end is gone for good (EIO, EPIPE, ENXIO)
    Failed,    // this write could not finish for another reason
};

WriteOutcome writeAll(int descriptor, std::string_view bytes);

}  // namespace morrowg1::platform
