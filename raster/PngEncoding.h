// PNG files of pictures in the PC's palette: 16 colours, exactly its values.
// Several frames make an animated PNG (APNG), which browsers play and
// viewers without APNG show as its first frame.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "raster/IndexedImage.h"

namespace morrowg1::raster {

using PngBytes = std::vector<std::uint8_t>;
using PngResult = std::variant<PngBytes, std::string>;

struct AnimationFrame {
    IndexedImage image;
    // Shown for numerator / denominator seconds.
    std::uint16_t delayNumerator = 1;
    std::uint16_t delayDenominator = 1;
};

PngResult encodePng(const IndexedImage& image);
// Frames of one size, played in a loop for ever.
PngResult encodeAnimatedPng(std::span<const AnimationFrame> frames);

}  // namespace morrowg1::raster
