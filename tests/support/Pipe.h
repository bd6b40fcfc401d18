// A pipe for tests, its two ends owned.
#pragma once

#include "console/interfaces/FileDescriptor.h"

namespace morrowg1::console {

struct Pipe {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
};

// Both ends close on exec, so a program started from the test holds only
// the end it is given. Throws when the system has no pipe to give.
Pipe openPipe();

}  // namespace morrowg1::console
