// The size of the terminal's window in character cells.
#pragma once

namespace morrowg1::console {

struct WindowSize {
    int rows = 0;
    int columns = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

}  // namespace morrowg1::console
