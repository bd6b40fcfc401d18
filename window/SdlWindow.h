// The window the page is shown in, through SDL: opened at a whole multiple
// of the VGA's size that fits the screen, resizable, titled, without a
// mouse pointer over it; and what happens in it, handled as it arrives.
#pragma once

#include <SDL_events.h>
#include <SDL_surface.h>
#include <SDL_video.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/interfaces/Clock.h"
#include "window/WindowKeyboard.h"

namespace morrowg1::window {

inline constexpr const char* kWindowTitle = "Morrowgloom";

class SdlWindow {
  public:
    // The window, or why it cannot be opened.
    static std::variant<std::unique_ptr<SdlWindow>, std::string> open();
    // Leaves the window to the end of the process.
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The window's pixels, four bytes each, as big as the window now is;
    // what is drawn there shows once show() is called for it. Throws
    // std::runtime_error when the window has none.
    SDL_Surface& canvas();
    void show(const std::vector<SDL_Rect>& changed);
    WindowKeyboard& keyboard() { return keyboard_; }
    const WindowKeyboard& keyboard() const { return keyboard_; }

    // Handles everything that has happened in the window, waiting for it
    // until then (none: as long as it takes; a past time: not at all).
    // Returns early once a key waits, the window is closed, or what it
    // shows was lost.
    void handleEvents(std::optional<console::TimePoint> until, const console::Clock& clock);
    bool closed() const { return closed_; }
    // True once after the window changed size or lost what it showed.
    bool takeRedrawRequest();

  private:
    explicit SdlWindow(SDL_Window* window);
    void handle(const SDL_Event& event);
    void handleQueued();
    bool somethingToDo() const;

    SDL_Window* window_;
    // Drawn in when the window's own pixels are not four bytes each.
    SDL_Surface* shadow_ = nullptr;
    WindowKeyboard keyboard_;
    bool closed_ = false;
    bool redrawRequested_ = true;
};

}  // namespace morrowg1::window
