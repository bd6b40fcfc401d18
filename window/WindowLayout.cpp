/*
 * Fits a 4:3 picture into the window, by whole multiples of the native width where one fits and by
 * shrinking otherwise, and centres it.
 */
#include "window/WindowLayout.h"

#include <algorithm>

#include "raster/PixelScaling.h"

namespace morrowg1::window {

namespace {

constexpr int kAspectHeight = raster::pcAspectHeight(kNativeWidth);

PixelRect centred(int width, int height, int windowWidth, int windowHeight) {
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace

WindowLayout layoutIn(int windowWidth, int windowHeight) {
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    // The tighter direction decides: 1920 x 1080 gives min(2, 2) = 2, a 1440 x 1080 picture at x =
    // 240.
    const int scale = std::min(windowWidth / kNativeWidth, windowHeight / kAspectHeight);
    if (scale > 0) {
        const int width = kNativeWidth * scale;
        return {centred(width, raster::pcAspectHeight(width), windowWidth, windowHeight), scale};
    }
    // Too small for the native size: the widest 4:3 that fits.
    const int width = std::max(1, std::min(windowWidth, windowHeight * 4 / 3));
    // A 640 x 300 window gives width min(640, 400) = 400 and height 300.
    const int height = std::max(1, std::min(windowHeight, raster::pcAspectHeight(width)));
    return {centred(width, height, windowWidth, windowHeight), 0};
}

}  // namespace morrowg1::window
