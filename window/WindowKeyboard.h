// The keyboard queue of a window: key presses and the text they type,
// turned into PC keys and queued, oldest first. A key press that has a PC
// code of its own swallows the text it may also type (Alt+A types "a").
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <deque>
#include <string_view>

#include "console/keys/KeyString.h"

namespace morrowg1::window {

class WindowKeyboard {
  public:
    // A key went down, or repeats while held.
    void keyPressed(SDL_Keycode key, std::uint16_t modifiers);
    // The text the last key press typed.
    void textTyped(std::string_view utf8);

    bool hasKey() const { return !queue_.empty(); }
    console::KeyString takeKey();
    void discardWaiting() { queue_.clear(); }

  private:
    void queue(console::KeyString key);

    std::deque<console::KeyString> queue_;
    bool textWanted_ = false;
};

}  // namespace morrowg1::window
