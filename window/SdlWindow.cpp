#include "window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "raster/PixelScaling.h"
#include "window/WindowLayout.h"

namespace morrowg1::window {

namespace {

constexpr int kCanvasBytesPerPixel = 4;

// The window takes at most this share of the screen's usable area.
constexpr int kScreenSharePercent = 90;

// The largest whole multiple of 720 x 540 that fits the screen, at least once.
int startScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    const int width = usable.w * kScreenSharePercent / 100;
    const int height = usable.h * kScreenSharePercent / 100;
    return std::max(1,
                    std::min(width / kNativeWidth, height / raster::pcAspectHeight(kNativeWidth)));
}

constexpr std::string_view kNoWindowSystem =
    "no window system: neither DISPLAY nor WAYLAND_DISPLAY names one";

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The window systems that the environment names, so that SDL tries no other
// (whose libraries complain on standard error when they find nothing); none
// when it names none.
const char* windowSystemDriver() {
    const bool x11 = named("DISPLAY");
    const bool wayland = named("WAYLAND_DISPLAY");
    if (x11 && wayland) {
        return "x11,wayland";
    }
    if (x11) {
        return "x11";
    }
    return wayland ? "wayland" : nullptr;
}

// SDL falls back to drivers that draw into memory when it finds no window
// system; a window there would be one nobody sees.
bool showsOnAScreen(const char* driver) {
    const std::string_view name = driver == nullptr ? "" : driver;
    return name != "offscreen" && name != "dummy" && name != "evdev" && !name.empty();
}

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Milliseconds to wait for an event, rounded up so that the wait never ends
// before the deadline; 0 for a deadline that has passed.
int millisecondsUntil(console::TimePoint until, const console::Clock& clock) {
    const auto left = until - clock.now();
    if (left <= console::Duration::zero()) {
        return 0;
    }
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(milliseconds, 1'000'000));
}

}  // namespace

std::variant<std::unique_ptr<SdlWindow>, std::string> SdlWindow::open() {
    // The program's own signal handlers hand back the terminal and end it;
    // SDL's would turn Ctrl+C in the shell into a closed window instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window system's own pixels take the few cells that change; a
    // texture behind them would send the whole window every frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* driver = windowSystemDriver();
    if (driver == nullptr) {
        return std::string(kNoWindowSystem);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return sdlError("no window system");
    }
    if (!showsOnAScreen(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return std::string(kNoWindowSystem);
    }
    const int scale = startScale();
    const int width = kNativeWidth * scale;
    SDL_Window* window = SDL_CreateWindow(
        kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
        raster::pcAspectHeight(width), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        std::string error = sdlError("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return error;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(window));
}

SdlWindow::SdlWindow(SDL_Window* window) : window_(window) {
    SDL_ShowCursor(SDL_DISABLE);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
}

// The window goes with the process, which ends right after this. SDL's own
// teardown would race the wake-up message it sends itself on a second X
// connection against the window's destruction, and Xlib ends the process
// with status 1 on the error that comes back.
SdlWindow::~SdlWindow() {
    SDL_FreeSurface(shadow_);
}

SDL_Surface& SdlWindow::canvas() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        throw std::runtime_error(sdlError("the window has no pixels to draw in"));
    }
    if (surface->format->BytesPerPixel == kCanvasBytesPerPixel) {
        return *surface;
    }
    if (shadow_ == nullptr || shadow_->w != surface->w || shadow_->h != surface->h) {
        SDL_FreeSurface(shadow_);
        shadow_ =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (shadow_ == nullptr) {
            throw std::runtime_error(sdlError("no memory for the window's pixels"));
        }
    }
    return *shadow_;
}

void SdlWindow::show(const std::vector<SDL_Rect>& changed) {
    if (changed.empty()) {
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    if (shadow_ != nullptr && surface->format->BytesPerPixel != kCanvasBytesPerPixel) {
        for (SDL_Rect rect : changed) {
            SDL_BlitSurface(shadow_, &rect, surface, &rect);
        }
    }
    SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
}

void SdlWindow::handleEvents(std::optional<console::TimePoint> until, const console::Clock& clock) {
    SDL_PumpEvents();
    handleQueued();
    SDL_Event event;
    while (!somethingToDo()) {
        int arrived = 0;
        if (!until) {
            arrived = SDL_WaitEvent(&event);
        } else if (const int milliseconds = millisecondsUntil(*until, clock); milliseconds > 0) {
            arrived = SDL_WaitEventTimeout(&event, milliseconds);
        }
        if (arrived != 1) {
            return;
        }
        handle(event);
        handleQueued();
    }
}

// What the last look at the window system queued, without looking again.
void SdlWindow::handleQueued() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        handle(event);
    }
}

bool SdlWindow::takeRedrawRequest() {
    const bool requested = redrawRequested_;
    redrawRequested_ = false;
    return requested;
}

bool SdlWindow::somethingToDo() const {
    return closed_ || redrawRequested_ || keyboard_.hasKey();
}

void SdlWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_KEYDOWN:
            keyboard_.keyPressed(event.key.keysym.sym, event.key.keysym.mod);
            break;
        case SDL_TEXTINPUT:
            keyboard_.textTyped(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closed_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN ||
                       event.window.event == SDL_WINDOWEVENT_RESTORED) {
                redrawRequested_ = true;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            redrawRequested_ = true;
            break;
        default:
            break;
    }
}

}  // namespace morrowg1::window
