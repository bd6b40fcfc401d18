#include "platform/DescriptorStreams.h"

#include <thread>

#include "platform/DescriptorIo.h"

namespace morrowg1::console {

ReadResult DescriptorInput::read(std::span<std::uint8_t> buffer,
                                 std::optional<TimePoint> deadline) {
    return readWithDeadline(descriptor_, buffer, deadline);
}

void DescriptorOutput::write(std::string_view bytes) {
    if (!vanished_ && writeAll(descriptor_, bytes) == WriteOutcome::Vanished) {
        vanished_ = true;
    }
}

ReadResult PosixTerminal::read(std::span<std::uint8_t> buffer, std::optional<TimePoint> deadline) {
    if (inputDescriptor_ < 0) {
        // Nothing can ever arrive; a caller waiting for an answer gets its
        // time-out, one waiting without a deadline learns it would wait forever.
        if (!deadline) {
            return {ReadOutcome::Ended, 0};
        }
        std::this_thread::sleep_until(*deadline);
        return {ReadOutcome::TimedOut, 0};
    }
    const ReadResult result = readWithDeadline(inputDescriptor_, buffer, deadline);
    if (result.outcome == ReadOutcome::Ended) {
        // A terminal does not run out like a file: it has hung up.
        traces_.vanished.store(true);
    }
    return result;
}

void PosixTerminal::write(std::string_view bytes) {
    if (outputDescriptor_ < 0 || traces_.vanished.load() || bytes.empty()) {
        return;
    }
    // Marked before the bytes go out, so a signal arriving in the middle of
    // this write still puts the terminal's modes right.
    traces_.writtenTo.store(true);
    if (writeAll(outputDescriptor_, bytes) == WriteOutcome::Vanished) {
        traces_.vanished.store(true);
    }
}

}  // namespace morrowg1::console
