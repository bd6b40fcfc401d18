// The key poll as the intro sees it.
#pragma once

#include "console/keys/KeyString.h"

namespace morrowg1::console {

class KeyPoll {
  public:
    virtual ~KeyPoll() = default;
    // The next waiting key, or the empty string at once when none is waiting.
    virtual KeyString pollKey() = 0;
};

}  // namespace morrowg1::console
