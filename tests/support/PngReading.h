// PNG files read back the way a viewer reads them, through libpng, so tests
// see the colours a person sees. Animated PNGs come apart into their frames,
// each decoded by libpng as a picture of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/page/Palette.h"

namespace morrowg1::console {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row

    Rgb at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

struct PngChunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

struct AnimationFrameRead {
    RgbPicture picture;
    std::uint16_t delayNumerator = 0;
    std::uint16_t delayDenominator = 0;
};

struct AnimationRead {
    std::uint32_t frameCount = 0;  // as acTL gives it
    std::uint32_t plays = 0;       // 0: for ever
    std::vector<AnimationFrameRead> frames;
};

// Throws std::runtime_error with libpng's message when the bytes are no PNG.
RgbPicture decodePng(std::span<const std::uint8_t> bytes);

// Every chunk in order; throws when a chunk runs past the end or its CRC is wrong.
std::vector<PngChunk> pngChunks(std::span<const std::uint8_t> bytes);

// Throws when the file has no acTL or its frames do not add up.
AnimationRead decodeAnimatedPng(std::span<const std::uint8_t> bytes);

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset);

}  // namespace morrowg1::console
