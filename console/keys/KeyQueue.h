// The keys a person types at the console, oldest first, whatever the
// console is: a terminal's keyboard or a window's.
#pragma once

#include <optional>

#include "console/interfaces/Clock.h"
#include "console/keys/KeyString.h"

namespace morrowg1::console {

class KeyQueue {
  public:
    virtual ~KeyQueue() = default;

    // Waits for keys until then (none: as long as it takes; a past time:
    // only what is already there) and queues them.
    virtual void waitForKeys(std::optional<TimePoint> until) = 0;
    virtual bool hasKey() const = 0;
    virtual KeyString takeKey() = 0;
    // Everything already typed is thrown away.
    virtual void discardWaiting() = 0;
    // No more keys can come.
    virtual bool ended() const = 0;
};

}  // namespace morrowg1::console
