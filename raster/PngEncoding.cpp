#include "raster/PngEncoding.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <string_view>

#include "console/page/Palette.h"

namespace morrowg1::raster {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kBitDepth = 4;
constexpr int kPaletteSize = 16;
constexpr int kCompressionLevel = 9;
constexpr std::size_t kChunkFrameBytes = 12;  // length, type, CRC

void appendToOutput(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PngBytes*>(png_get_io_ptr(png));
    output->insert(output->end(), data, data + length);
}

void flushNothing(png_structp) {}

std::array<png_color, kPaletteSize> pcPalette() {
    std::array<png_color, kPaletteSize> palette{};
    for (int colour = 0; colour < kPaletteSize; ++colour) {
        const auto rgb = console::paletteRgb(static_cast<console::ColourIndex>(colour));
        palette[static_cast<std::size_t>(colour)] = {rgb.red, rgb.green, rgb.blue};
    }
    return palette;
}

// Two pixels a byte, the left one in the high half.
std::vector<std::uint8_t> packedRows(const IndexedImage& image) {
    const auto rowBytes = static_cast<std::size_t>(image.width + 1) / 2;
    std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto shift = (x % 2 == 0) ? 4 : 0;
            packed[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 2)] |=
                static_cast<std::uint8_t>((image.at(x, y) & 0x0F) << shift);
        }
    }
    return packed;
}

// Nothing here may need a destructor: libpng reports errors by longjmp.
bool writeWithLibpng(const IndexedImage& image, png_bytepp rows, const png_color* palette,
                     PngBytes& output) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, appendToOutput, flushNothing);
    png_set_compression_level(png, kCompressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), kBitDepth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, kPaletteSize);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct Chunk {
    std::string_view type;
    std::span<const std::uint8_t> data;
};

std::uint32_t bigEndianAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return (static_cast<std::uint32_t>(bytes[offset]) << 24) |
           (static_cast<std::uint32_t>(bytes[offset + 1]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 8) | bytes[offset + 3];
}

// The chunks of a PNG that libpng has just written, so well formed.
std::vector<Chunk> chunksOf(const PngBytes& png) {
    std::vector<Chunk> chunks;
    const std::span<const std::uint8_t> bytes(png);
    for (std::size_t offset = kPngSignature.size(); offset + kChunkFrameBytes <= bytes.size();) {
        const std::size_t length = bigEndianAt(bytes, offset);
        const auto* type = reinterpret_cast<const char*>(bytes.data() + offset + 4);
        chunks.push_back({std::string_view(type, 4), bytes.subspan(offset + 8, length)});
        offset += kChunkFrameBytes + length;
    }
    return chunks;
}

void appendBigEndian(PngBytes& bytes, std::uint32_t value, int width = 4) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void appendChunk(PngBytes& output, std::string_view type, std::span<const std::uint8_t> data) {
    appendBigEndian(output, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = output.size();
    output.insert(output.end(), type.begin(), type.end());
    output.insert(output.end(), data.begin(), data.end());
    const auto crc =
        crc32(0L, output.data() + typeStart, static_cast<uInt>(output.size() - typeStart));
    appendBigEndian(output, static_cast<std::uint32_t>(crc));
}

PngBytes animationControl(std::size_t frameCount) {
    PngBytes data;
    appendBigEndian(data, static_cast<std::uint32_t>(frameCount));
    appendBigEndian(data, 0);  // loop for ever
    return data;
}

PngBytes frameControl(std::uint32_t sequence, const AnimationFrame& frame) {
    PngBytes data;
    appendBigEndian(data, sequence);
    appendBigEndian(data, static_cast<std::uint32_t>(frame.image.width));
    appendBigEndian(data, static_cast<std::uint32_t>(frame.image.height));
    appendBigEndian(data, 0);  // x offset
    appendBigEndian(data, 0);  // y offset
    appendBigEndian(data, frame.delayNumerator, 2);
    appendBigEndian(data, frame.delayDenominator, 2);
    data.push_back(0);  // dispose: none
    data.push_back(0);  // blend: source
    return data;
}

// An APNG frame's image data is the IDAT data behind a sequence number.
PngBytes frameData(std::uint32_t sequence, std::span<const std::uint8_t> imageData) {
    PngBytes data;
    appendBigEndian(data, sequence);
    data.insert(data.end(), imageData.begin(), imageData.end());
    return data;
}

}  // namespace

PngResult encodePng(const IndexedImage& image) {
    auto packed = packedRows(image);
    const auto rowBytes = static_cast<std::size_t>(image.width + 1) / 2;
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(packed.data() + static_cast<std::size_t>(y) * rowBytes);
    }
    const auto palette = pcPalette();
    PngBytes output;
    if (!writeWithLibpng(image, rows.data(), palette.data(), output)) {
        return std::string("libpng could not encode the picture");
    }
    return output;
}

PngResult encodeAnimatedPng(std::span<const AnimationFrame> frames) {
    std::vector<PngBytes> stills;
    for (const auto& frame : frames) {
        auto still = encodePng(frame.image);
        if (auto* error = std::get_if<std::string>(&still)) {
            return *error;
        }
        stills.push_back(std::move(std::get<PngBytes>(still)));
    }
    PngBytes output(kPngSignature.begin(), kPngSignature.end());
    std::uint32_t sequence = 0;
    for (std::size_t index = 0; index < stills.size(); ++index) {
        for (const Chunk& chunk : chunksOf(stills[index])) {
            const bool first = index == 0;
            if (chunk.type == "IHDR" && first) {
                appendChunk(output, chunk.type, chunk.data);
                appendChunk(output, "acTL", animationControl(frames.size()));
            } else if (chunk.type == "PLTE" && first) {
                appendChunk(output, chunk.type, chunk.data);
                appendChunk(output, "fcTL", frameControl(sequence++, frames[index]));
            } else if (chunk.type == "IDAT" && first) {
                appendChunk(output, chunk.type, chunk.data);
            } else if (chunk.type == "IDAT") {
                appendChunk(output, "fdAT", frameData(sequence++, chunk.data));
            }
        }
        if (index + 1 < stills.size()) {
            appendChunk(output, "fcTL", frameControl(sequence++, frames[index + 1]));
        }
    }
    appendChunk(output, "IEND", {});
    return output;
}

}  // namespace morrowg1::raster
