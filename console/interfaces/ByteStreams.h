// The byte streams the console reads keys from and writes text to. The
// platform layer provides the real ones; tests provide scripted ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/interfaces/Clock.h"
#include "console/interfaces/WindowSize.h"

namespace morrowg1::console {

enum class ReadOutcome {
    Bytes,     // count bytes were stored
    TimedOut,  // nothing arrived before the deadline
    Ended,     // the stream is exhausted, or reading failed
    // Nothing was read: something outside the stream asks for a look before
    // the deadline (the window changed size, the program was continued).
    Woken,
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::TimedOut;
    std::size_t count = 0;
};

class ByteInput {
  public:
    virtual ~ByteInput() = default;
    // Waits until at least one byte can be read or the deadline passes (no
    // deadline: wait as long as it takes; a past deadline: do not wait), then
    // reads what is there, up to the buffer's size. A wait may also end
    // early, Woken, when something outside the stream needs a look.
    virtual ReadResult read(std::span<std::uint8_t> buffer, std::optional<TimePoint> deadline) = 0;
};

class ByteOutput {
  public:
    virtual ~ByteOutput() = default;
    // Writes all of the bytes, or as many as the far end takes before it fails.
    virtual void write(std::string_view bytes) = 0;
};

// The user's terminal: the display, and the keyboard when standard input is
// the console. Answers to queries arrive through read.
class Terminal : public ByteInput, public ByteOutput {
  public:
    // True once after the terminal's contents can no longer be trusted (the
    // program was stopped and continued, or the window changed size), so the
    // next frame repaints every cell.
    virtual bool takeRepaintRequest() { return false; }
    // The window's size as the terminal reports it now; none when it does
    // not say.
    virtual std::optional<WindowSize> windowSize() const { return std::nullopt; }
};

}  // namespace morrowg1::console
