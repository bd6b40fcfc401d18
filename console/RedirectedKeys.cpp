#include "console/RedirectedKeys.h"

#include <cstdint>
#include <span>

namespace morrowg1::console {

std::optional<KeyString> RedirectedKeys::pollKey(Display& display) {
    display.present();
    std::uint8_t byte = 0;
    // Without a display nothing is due, so the read may take as long as the
    // pipe does.
    const ReadResult result = input_.read(std::span(&byte, 1), display.pollDeadline());
    display.pollEnded();
    if (result.outcome == ReadOutcome::Ended) {
        return std::nullopt;
    }
    return result.outcome == ReadOutcome::Bytes ? characterKey(byte) : KeyString{};
}

}  // namespace morrowg1::console
