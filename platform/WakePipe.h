// The self-pipe that lets a signal wake the program's wait: a handler that
// asks for a look (the window changed size, the program was continued)
// writes one byte, and the wait, which watches the pipe beside the terminal,
// wakes and empties it. The work itself is done after the wait, never in the
// handler.
#pragma once

#include "console/interfaces/FileDescriptor.h"

namespace morrowg1::platform {

class WakePipe {
  public:
    // Both ends non-blocking: a handler must never wait on a full pipe, and a
    // wait empties it without blocking. With no pipe to be had, both ends are
    // -1 and nothing wakes early.
    WakePipe();

    int readEnd() const { return readEnd_.get(); }
    int writeEnd() const { return writeEnd_.get(); }

  private:
    console::FileDescriptor readEnd_;
    console::FileDescriptor writeEnd_;
};

// Async-signal-safe: one byte into the pipe, dropped when it is full, which
// already means a wake is waiting.
void wakeFromSignal(int writeEnd);

// Takes every waiting byte out, so the next wait sleeps again.
void emptyWakePipe(int readEnd);

}  // namespace morrowg1::platform
