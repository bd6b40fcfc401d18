// Where the console's keys come from: the keys typed on the terminal or in
// a window, or redirected standard input. Chosen once when the console
// starts.
#pragma once

#include <optional>

#include "console/display/Display.h"
#include "console/keys/KeyQueue.h"
#include "console/keys/KeyString.h"
#include "console/keys/Keyboard.h"

namespace morrowg1::console {

class KeySource {
  public:
    virtual ~KeySource() = default;

    // The next waiting key, the empty string when none is waiting (only keys
    // typed on the terminal can be not yet there), or none once the input
    // has ended. Shows the page on the display on the way.
    virtual std::optional<KeyString> pollKey(Display& display) = 0;

    // The queue of keys a person types at the console; null when nobody
    // does, and then nobody can be asked for a key.
    virtual Keyboard* keyboard() = 0;
    // The keys a person types, wherever that is: the error report waits for
    // one. Null when nobody types.
    virtual KeyQueue* typedKeys() { return keyboard(); }
};

}  // namespace morrowg1::console
