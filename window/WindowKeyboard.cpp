/*
 * A key press either queues a PC key at once or sets a flag that lets the next text event through
 * to be decoded and queued.
 */
#include "window/WindowKeyboard.h"

#include <utility>

#include "console/keys/KeyDecoder.h"
#include "window/WindowKeyMapping.h"

namespace morrowg1::window {

namespace {

// Far more than anyone types ahead; a flood beyond it is dropped.
constexpr std::size_t kQueueCapacity = 4096;

}  // namespace

void WindowKeyboard::keyPressed(SDL_Keycode key, std::uint16_t modifiers) {
    KeyPressMeaning meaning = meaningOfKeyPress(key, modifiers);
    // Assigned on every press, so a press without text also cancels text still awaited from an
    // earlier one.
    textWanted_ = meaning.kind == KeyPressMeaning::Kind::CharacterFollows;
    if (meaning.kind == KeyPressMeaning::Kind::Key) {
        queue(std::move(meaning.key));
    }
}

void WindowKeyboard::textTyped(std::string_view utf8) {
    if (!textWanted_) {
        return;
    }
    // One press admits one text event; another without a new press is dropped.
    textWanted_ = false;
    for (console::KeyString& key : console::keysOfText(utf8)) {
        queue(std::move(key));
    }
}

console::KeyString WindowKeyboard::takeKey() {
    // Needs hasKey() to be true: front() on an empty deque is undefined.
    console::KeyString key = std::move(queue_.front());
    queue_.pop_front();
    return key;
}

void WindowKeyboard::queue(console::KeyString key) {
    if (queue_.size() < kQueueCapacity) {
        queue_.push_back(std::move(key));
    }
}

}  // namespace morrowg1::window
