#include "console/input/RedirectedKeys.h"

#include <cstdint>
#include <span>

namespace morrowg1::console {

// A poll takes the next byte however long it is in coming: a slow pipe
// holds the program where it is, as a slow typist would not. The frames due
// meanwhile still reach the terminal.
std::optional<KeyString> RedirectedKeys::pollKey(Display& display) {
    std::uint8_t byte = 0;
    for (;;) {
        display.present();
        // Without a display nothing is due, so the read may take as long as
        // the pipe does.
        const ReadResult result = input_.read(std::span(&byte, 1), display.pollDeadline());
        display.pollEnded();
        if (result.outcome == ReadOutcome::Ended) {
            return std::nullopt;
        }
        if (result.outcome == ReadOutcome::Bytes) {
            return characterKey(byte);
        }
    }
}

}  // namespace morrowg1::console
