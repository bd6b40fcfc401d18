#include "server/TelnetInput.h"

#include "server/TerminalTypes.h"

namespace morrowg1::server {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr std::size_t kNawsBytes = 4;
constexpr unsigned kBitsPerByte = 8;

long wordAt(std::string_view bytes, std::size_t at) {
    return static_cast<long>(static_cast<unsigned char>(bytes[at]) << kBitsPerByte |
                             static_cast<unsigned char>(bytes[at + 1]));
}

}  // namespace

void TelnetLineEnds::take(std::string_view bytes, std::string& keys) {
    for (const char byte : bytes) {
        const bool lineEndTail = byte == kLineFeed || byte == '\0';
        if (!(afterCarriageReturn_ && lineEndTail)) {
            keys += byte;
        }
        afterCarriageReturn_ = byte == kCarriageReturn;
    }
}

std::optional<console::WindowSize> nawsWindowSize(std::string_view payload) {
    if (payload.size() != kNawsBytes) {
        return std::nullopt;
    }
    return windowSizeOf(wordAt(payload, 2), wordAt(payload, 0));
}

}  // namespace morrowg1::server
