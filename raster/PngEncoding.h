// PNG files of pictures in the PC's palette, or in a colour table of any
// length, written a row at a time: 4 bits a pixel for up to 16 colours, 8
// for up to 256, else 24-bit colour. Several frames make an animated PNG
// (APNG), which browsers play and viewers without APNG show as its first
// frame.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "console/page/Palette.h"
#include "raster/IndexedImage.h"
#include "raster/PageRaster.h"

namespace morrowg1::raster {

using PngBytes = std::vector<std::uint8_t>;
using PngResult = std::variant<PngBytes, std::string>;

struct AnimationFrame {
    IndexedImage image;
    // Shown for numerator / denominator seconds.
    std::uint16_t delayNumerator = 1;
    std::uint16_t delayDenominator = 1;
};

// Pixel rows, each a colour number into a colour table, one after another.
class PixelRows {
  public:
    virtual ~PixelRows() = default;
    virtual ImageSize size() const = 0;
    // The next row, size().width numbers; called size().height times.
    virtual std::span<const std::uint32_t> next() = 0;
};

// Every number the rows hold must be below colours.size().
PngResult encodePng(PixelRows& rows, std::span<const console::Rgb> colours);

// A picture in the PC's palette.
PngResult encodePng(const IndexedImage& image);

struct EncodedFrame {
    PngBytes still;  // a PNG of its own, of the first frame's size and colours
    std::uint16_t delayNumerator = 1;
    std::uint16_t delayDenominator = 1;
};
PngResult encodeAnimatedPng(std::span<const EncodedFrame> frames);
// Frames of one size, played in a loop for ever.
PngResult encodeAnimatedPng(std::span<const AnimationFrame> frames);

}  // namespace morrowg1::raster
