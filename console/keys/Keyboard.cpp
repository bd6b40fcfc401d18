/*
 * Turns terminal bytes into a queue of keys. A read goes from the input through the decoder into
 * decoded_, and queueKeys moves the finished keys on to queue_. A sequence cut off in the middle
 * stays in the decoder until more bytes complete it or settle flushes it, so pump alone can leave
 * a lone Esc unreported. Once the input reports its end, pump does nothing more.
 */
#include "console/keys/Keyboard.h"

#include <array>
#include <optional>

namespace morrowg1::console {

namespace {

// Far more than anyone types ahead; a flood beyond it is dropped.
constexpr std::size_t kQueueCapacity = 4096;
constexpr std::size_t kReadChunk = 256;

}  // namespace

Keyboard::Keyboard(ByteInput& input, const Clock& clock) : input_(input), clock_(clock) {}

void Keyboard::pump(std::optional<TimePoint> deadline) {
    if (ended_) {
        return;
    }
    std::array<std::uint8_t, kReadChunk> buffer{};
    const ReadResult result = input_.read(buffer, deadline);
    if (result.outcome == ReadOutcome::Ended) {
        ended_ = true;
        return;
    }
    if (result.outcome == ReadOutcome::Bytes) {
        bytesRead_ += result.count;
        lastByteAt_ = clock_.now();
        decoder_.feed(std::span<const std::uint8_t>(buffer.data(), result.count), decoded_);
        queueKeys();
    }
}

void Keyboard::settle() {
    const auto deadline = settleDeadline();
    // The deadline itself counts as expired: a last byte at 100 ms settles from 150 ms on.
    if (deadline && clock_.now() >= *deadline) {
        decoder_.flush(decoded_);
        queueKeys();
    }
}

std::optional<TimePoint> Keyboard::settleDeadline() const {
    if (!decoder_.pending()) {
        return std::nullopt;
    }
    return lastByteAt_ + kSequenceGrace;
}

void Keyboard::waitForKeys(std::optional<TimePoint> until) {
    std::optional<TimePoint> deadline = settleDeadline();
    // The earlier time wins, so a waiting Esc is settled even when the caller set no limit.
    if (until && (!deadline || *until < *deadline)) {
        deadline = until;
    }
    pump(deadline);
    settle();
}

KeyString Keyboard::takeKey() {
    // The queue must not be empty; callers check hasKey first.
    KeyString key = std::move(queue_.front());
    queue_.pop_front();
    return key;
}

void Keyboard::discardWaiting() {
    // Everything already typed, however much: read until nothing is left.
    std::size_t before = 0;
    do {
        before = bytesRead_;
        pump(clock_.now());
    } while (bytesRead_ != before && !ended_);
    // Flushing drops a half-read sequence too, which could otherwise turn into a key after the
    // discard.
    decoder_.flush(decoded_);
    decoded_.clear();
    queue_.clear();
}

void Keyboard::queueKeys() {
    for (auto& key : decoded_) {
        if (queue_.size() < kQueueCapacity) {
            queue_.push_back(std::move(key));
        }
    }
    decoded_.clear();
}

}  // namespace morrowg1::console
