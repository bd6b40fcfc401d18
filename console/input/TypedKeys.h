// Keys a person types, on a terminal, in a window or wherever the console is
// shown: polled as any key source is, and the queue the error report waits
// on for its one key.
#pragma once

#include "console/input/KeySource.h"
#include "console/keys/KeyQueue.h"

namespace morrowg1::console {

class TypedKeys : public KeySource, public KeyQueue {};

}  // namespace morrowg1::console
