/*
 * Talks to an X server over one Xlib connection, held from constructor to destructor, and uses the
 * separate xdotool program for key presses. A window is found by title among the root's direct
 * children, and its id is then passed to the other calls. Requests that change something are only
 * flushed, so the program may react after the call has returned. Typing takes two steps in a fixed
 * order: the pointer is put over the window, then the keys are pressed.
 */
#include "tests/e2e/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "tests/support/ProcessRun.h"

namespace morrowg1::e2e {

namespace {

constexpr auto kWindowPoll = std::chrono::milliseconds(20);

// Xlib's own handler ends the process on any error; a window that went away
// between two requests is no reason to end the test.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// A window without a name gives an empty title. The name is allocated by Xlib, so it is copied
// before it is released with XFree.
std::string titleOf(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return "";
    }
    std::string title = name;
    XFree(name);
    return title;
}

// Moves one colour's bits down to zero and stretches them to 0..255. With mask 0xF800 the shift is
// 11 and the top value 31, so 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131. An 8-bit mask
// leaves the value as it is.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    // An empty mask has no lowest set bit: the shift would be the full width of the type, which is
    // undefined, and the division would be by zero.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = mask >> shift;
    return static_cast<std::uint8_t>(value * 255 / top);
}

}  // namespace

XClient::XClient(std::string displayName)
    : displayName_(std::move(displayName)), display_(XOpenDisplay(displayName_.c_str())) {
    if (display_ == nullptr) {
        throw std::runtime_error("cannot reach the X server " + displayName_);
    }
    // The handler holds for the whole process, not just for this connection.
    XSetErrorHandler(ignoreError);
}

XClient::~XClient() {
    XCloseDisplay(display_);
}

std::optional<XWindowId> XClient::findWindow(std::string_view title) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Lists only the root's direct children, so a window that a window manager has wrapped in a
    // frame of its own would not be found here.
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<XWindowId> found;
    for (unsigned int index = 0; index < count && !found; ++index) {
        XWindowAttributes attributes{};
        // A window can vanish between the listing and this request; it then fails and the search
        // goes on. Windows created but not yet viewable are passed over, so waitForWindow keeps
        // polling until one can be seen.
        if (XGetWindowAttributes(display_, children[index], &attributes) != 0 &&
            attributes.map_state == IsViewable && titleOf(display_, children[index]) == title) {
            found = children[index];
        }
    }
    XFree(children);
    return found;
}

std::optional<XWindowId> XClient::waitForWindow(std::string_view title,
                                                std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // Looks before checking the clock, so there is at least one search even with a deadline of
        // zero.
        if (const auto window = findWindow(title)) {
            return window;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kWindowPoll);
    }
}

// Unlike findWindow, this also counts a window that is not mapped. If the query fails, the list
// stays empty and the answer is false.
bool XClient::windowExists(XWindowId window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    const bool exists = std::find(children, children + count, window) != children + count;
    XFree(children);
    return exists;
}

WindowSize XClient::sizeOf(XWindowId window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return {attributes.width, attributes.height};
}

console::RgbPicture XClient::screenshot(XWindowId window) {
    const WindowSize size = sizeOf(window);
    return screenshot(window, 0, 0, size.width, size.height);
}

console::RgbPicture XClient::screenshot(XWindowId window, int x, int y, int width, int height) {
    // The server refuses an area that reaches outside the window or the screen, or a window that
    // is not viewable; the result is then null and becomes an exception.
    XImage* image = XGetImage(display_, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        throw std::runtime_error("no screenshot of the window");
    }
    console::RgbPicture picture{width, height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Four bytes a pixel in the machine's order, as Xvfb's 24-bit screens
    // give them, are read straight; anything else through Xlib.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        std::endian::native == std::endian::little;
    for (int row = 0; row < height; ++row) {
        // Rows are stepped by bytes_per_line, not by width times pixel size, since a row may carry
        // padding at its end.
        const char* line = image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line;
        for (int column = 0; column < width; ++column) {
            std::uint32_t word = 0;
            if (direct) {
                std::memcpy(&word, line + static_cast<std::ptrdiff_t>(column) * 4, sizeof word);
            }
            const unsigned long pixel = direct ? word : XGetPixel(image, column, row);
            picture.pixels.push_back({channel(pixel, image->red_mask),
                                      channel(pixel, image->green_mask),
                                      channel(pixel, image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return picture;
}

void XClient::askToClose(XWindowId window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // Format 32 means the data is read as longs. With no event mask, the message below goes to the
    // client that created the window, which may close it or not.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

// At the top left, so that the whole window stays on the screen, where a
// screenshot can see it.
void XClient::resize(XWindowId window, int width, int height) {
    XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XFlush(display_);
}

bool XClient::pointerHiddenOver(XWindowId window) {
    const WindowSize size = sizeOf(window);
    XWarpPointer(display_, 0, window, 0, 0, 0, 0, size.width / 2, size.height / 2);
    // Waits until the server has handled the move; otherwise the cursor fetched next could be the
    // one from the pointer's former place.
    XSync(display_, False);
    XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
    if (cursor == nullptr) {
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(cursor->width) * cursor->height;
    // Each pixel is ARGB in an unsigned long; an invisible cursor has no alpha.
    const bool hidden = std::all_of(cursor->pixels, cursor->pixels + count,
                                    [](unsigned long pixel) { return (pixel >> 24) == 0; });
    XFree(cursor);
    return hidden;
}

void XClient::typeKeys(XWindowId window, const std::vector<std::string>& keys) {
    pointAt(window);
    pressKeys(keys);
}

void XClient::pointAt(XWindowId window) {
    const WindowSize size = sizeOf(window);
    // env gives xdotool the same display as this connection, without changing the test's own
    // environment. The coordinates count from the window's corner, so this is its middle.
    console::runProcess({"/usr/bin/env", "DISPLAY=" + displayName_, "xdotool", "mousemove",
                         "--window", std::to_string(window), std::to_string(size.width / 2),
                         std::to_string(size.height / 2)});
}

void XClient::pressKeys(const std::vector<std::string>& keys) {
    // The command names no window, so pointAt must have put the pointer over the right one first.
    // The delay between keystrokes is 40 milliseconds.
    std::vector<std::string> command = {
        "/usr/bin/env", "DISPLAY=" + displayName_, "xdotool", "key", "--delay", "40"};
    command.insert(command.end(), keys.begin(), keys.end());
    const auto result = console::runProcess(command);
    if (result.exitStatus != 0) {
        throw std::runtime_error("xdotool failed: " + result.standardError);
    }
}

}  // namespace morrowg1::e2e
