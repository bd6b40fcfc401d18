// The console's byte streams on POSIX descriptors: redirected standard input,
// standard output, and the user's terminal. None of them owns its descriptor.
#pragma once

#include <atomic>

#include "console/interfaces/ByteStreams.h"

namespace morrowg1::platform {

// A file returns its bytes at once, a pipe waits for them. A wait also ends
// when the wake pipe (its read end, -1 for none) holds a byte.
class DescriptorInput final : public console::ByteInput {
  public:
    explicit DescriptorInput(int descriptor, int wakeDescriptor = -1)
        : descriptor_(descriptor), wakeDescriptor_(wakeDescriptor) {}
    console::ReadResult read(std::span<std::uint8_t> buffer,
                             std::optional<console::TimePoint> deadline) override;
    int descriptor() const { return descriptor_; }

  private:
    int descriptor_;
    int wakeDescriptor_;
};

// Once the far end has gone (a closed pipe, a vanished terminal), later writes
// are dropped: nobody is left to read them.
class DescriptorOutput final : public console::ByteOutput {
  public:
    explicit DescriptorOutput(int descriptor) : descriptor_(descriptor) {}
    void write(std::string_view bytes) override;

  private:
    int descriptor_;
    bool vanished_ = false;
};

// What the signal guard and the terminal tell each other without calling
// into one another: plain lock-free flags, safe to use in a signal handler.
struct TerminalTraces {
    std::atomic<bool> writtenTo{false};
    std::atomic<bool> vanished{false};
    // The last write ended with the hand-back: nothing is left to undo.
    std::atomic<bool> handedBack{false};
    // A write with a synchronized-output mark is under way: a signal that
    // cuts it short must close the mark.
    std::atomic<bool> synchronizedFrameOpen{false};
    // Raised by the guard after a continue or a resize.
    std::atomic<bool> repaintRequested{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

// The terminal, read from one descriptor and written to another (often the
// same device twice: standard input and standard output). A descriptor of -1
// means that direction is missing: reads only wait out their deadline, writes
// are dropped. Reads also end when the wake pipe holds a byte.
class PosixTerminal final : public console::Terminal {
  public:
    PosixTerminal(int inputDescriptor, int outputDescriptor, int wakeDescriptor = -1)
        : inputDescriptor_(inputDescriptor),
          outputDescriptor_(outputDescriptor),
          wakeDescriptor_(wakeDescriptor) {}

    console::ReadResult read(std::span<std::uint8_t> buffer,
                             std::optional<console::TimePoint> deadline) override;
    void write(std::string_view bytes) override;
    bool takeRepaintRequest() override { return traces_.repaintRequested.exchange(false); }
    std::optional<console::WindowSize> windowSize() const override;

    int inputDescriptor() const { return inputDescriptor_; }
    int outputDescriptor() const { return outputDescriptor_; }
    const TerminalTraces& traces() const { return traces_; }
    TerminalTraces& traces() { return traces_; }

  private:
    int inputDescriptor_;
    int outputDescriptor_;
    int wakeDescriptor_;
    TerminalTraces traces_;
};

}  // namespace morrowg1::platform
