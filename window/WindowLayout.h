// Where the page goes in a window of any size: at the PC's 4:3, a whole
// number of times the VGA's 720 pixels across where that fits, in the
// middle, the rest black. Each of the 400 pixel rows is repeated whole, as
// the picture tool repeats them, so nothing is blended.
#pragma once

namespace morrowg1::window {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct WindowLayout {
    PixelRect picture;
    // Whole times the native width; 0 in a window too small for once,
    // where the picture shrinks to fit.
    int scale = 0;

    friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

// The 720 x 400 pixels of the VGA's text mode: 80 cells of 9, 25 of 16.
inline constexpr int kNativeWidth = 720;
inline constexpr int kNativeHeight = 400;

WindowLayout layoutIn(int windowWidth, int windowHeight);

// The first of the output lines that show native line `line` of `lines`
// spread over `outputLines`; line `lines` gives the end of the last.
constexpr int firstOutputLine(int line, int lines, int outputLines) {
    return static_cast<int>((static_cast<long long>(line) * outputLines + lines - 1) / lines);
}

}  // namespace morrowg1::window
