#include "platform/DescriptorStreams.h"

#include <sys/ioctl.h>

#include "console/rendering/TerminalSequences.h"
#include "platform/DescriptorIo.h"

namespace morrowg1::platform {

console::ReadResult DescriptorInput::read(std::span<std::uint8_t> buffer,
                                          std::optional<console::TimePoint> deadline) {
    return readWithDeadline(descriptor_, buffer, deadline, wakeDescriptor_);
}

void DescriptorOutput::write(std::string_view bytes) {
    if (!vanished_ && writeAll(descriptor_, bytes) == WriteOutcome::Vanished) {
        vanished_ = true;
    }
}

console::ReadResult PosixTerminal::read(std::span<std::uint8_t> buffer,
                                        std::optional<console::TimePoint> deadline) {
    if (inputDescriptor_ < 0 && !deadline) {
        // Nothing can ever arrive: a caller waiting without a deadline
        // learns it would wait forever. One waiting for an answer gets its
        // time-out, or a wake.
        return {console::ReadOutcome::Ended, 0};
    }
    const console::ReadResult result =
        readWithDeadline(inputDescriptor_, buffer, deadline, wakeDescriptor_);
    if (result.outcome == console::ReadOutcome::Ended) {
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
    traces_.handedBack.store(false);
    traces_.synchronizedFrameOpen.store(bytes.find(console::sequence::kBeginSynchronizedUpdate) !=
                                        std::string_view::npos);
    if (writeAll(outputDescriptor_, bytes) == WriteOutcome::Vanished) {
        traces_.vanished.store(true);
    }
    traces_.synchronizedFrameOpen.store(false);
    traces_.handedBack.store(bytes.ends_with(console::sequence::kHandBackModes));
}

std::optional<console::WindowSize> PosixTerminal::windowSize() const {
    winsize size{};
    for (const int descriptor : {outputDescriptor_, inputDescriptor_}) {
        // A pty nobody has sized yet says 0 x 0: that says nothing.
        if (descriptor >= 0 && ::ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
            size.ws_col > 0) {
            return console::WindowSize{size.ws_row, size.ws_col};
        }
    }
    return std::nullopt;
}

}  // namespace morrowg1::platform
