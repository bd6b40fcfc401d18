/*
 * Takes PNG bytes apart, and turns them into RGB pixels through libpng. For an animation, the
 * bytes are first split into CRC-checked chunks, and one pass over those chunks then gathers a
 * header, delays and compressed data for each frame. Only after the sequence numbers and the frame
 * count have proved right is each frame wrapped as a still PNG in memory and handed to the same
 * decoder that serves ordinary pictures. Failures surface as std::runtime_error.
 */
#include "tests/support/PngReading.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace morrowg1::console {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Length, type and CRC take four bytes each; the length field counts none of them, only the data.
constexpr std::size_t kChunkOverhead = 12;

// Most significant byte first, so 13 becomes 00 00 00 0D. The shift must be signed: it ends the
// loop by falling to -8.
void appendBigEndian32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The type must be four characters, as readers find the data by that fixed width.
void appendChunk(std::vector<std::uint8_t>& file, const std::string& type,
                 std::span<const std::uint8_t> data) {
    appendBigEndian32(file, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the CRC covers type and data but not the length.
    const std::size_t typeStart = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    appendBigEndian32(
        file, static_cast<std::uint32_t>(
                  crc32(0, file.data() + typeStart, static_cast<uInt>(file.size() - typeStart))));
}

// The caller sees to it that offset + 1 is inside the bytes. The bytes 01 02 give 258.
std::uint16_t bigEndian16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

// A frame as a still PNG of its own: the file's header with the frame's
// size, the palette, and the frame's image data.
struct FrameInProgress {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> imageData;
    std::uint16_t delayNumerator = 0;
    std::uint16_t delayDenominator = 0;
};

// Only the palette is carried over from the chunks before the first frame. Leaving out acTL and
// any earlier IDAT makes the result a plain still picture holding this frame's data alone.
AnimationFrameRead finishFrame(const FrameInProgress& frame, const std::vector<PngChunk>& before) {
    std::vector<std::uint8_t> still(kSignature.begin(), kSignature.end());
    appendChunk(still, "IHDR", frame.header);
    for (const auto& chunk : before) {
        if (chunk.type == "PLTE") {
            appendChunk(still, chunk.type, chunk.data);
        }
    }
    appendChunk(still, "IDAT", frame.imageData);
    appendChunk(still, "IEND", {});
    return {decodePng(still), frame.delayNumerator, frame.delayDenominator};
}

}  // namespace

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return (static_cast<std::uint32_t>(bytes[offset]) << 24) |
           (static_cast<std::uint32_t>(bytes[offset + 1]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 8) | bytes[offset + 3];
}

RgbPicture decodePng(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        throw std::runtime_error(std::string("libpng: ") + image.message);
    }
    // Set between the two libpng calls: the header must have been read, and both the buffer size
    // and the conversion below depend on the format.
    image.format = PNG_FORMAT_RGB;
    RgbPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which lets the loop below step through
    // the buffer three bytes at a time.
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        const std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("libpng: " + message);
    }
    picture.pixels.reserve(rgb.size() / 3);
    for (std::size_t offset = 0; offset + 2 < rgb.size(); offset += 3) {
        picture.pixels.push_back({rgb[offset], rgb[offset + 1], rgb[offset + 2]});
    }
    return picture;
}

std::vector<PngChunk> pngChunks(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        throw std::runtime_error("no PNG signature");
    }
    std::vector<PngChunk> chunks;
    // The offset stands at the start of a chunk on every turn. An IHDR with 13 data bytes at
    // offset 8 has its CRC at 29, and the next chunk starts at 33.
    for (std::size_t offset = kSignature.size(); offset < bytes.size();) {
        if (bytes.size() - offset < kChunkOverhead) {
            throw std::runtime_error("a chunk header runs past the end");
        }
        const std::size_t length = bigEndian32(bytes, offset);
        // Subtracting from what is left, rather than adding the length to the offset, cannot
        // overflow whatever length the file claims. The check above keeps the subtraction from
        // going below zero.
        if (bytes.size() - offset - kChunkOverhead < length) {
            throw std::runtime_error("a chunk runs past the end");
        }
        // Type and data together, the stretch the CRC is computed over.
        const auto typed = bytes.subspan(offset + 4, 4 + length);
        if (crc32(0, typed.data(), static_cast<uInt>(typed.size())) !=
            bigEndian32(bytes, offset + 8 + length)) {
            throw std::runtime_error("a chunk's CRC is wrong");
        }
        chunks.push_back({std::string(typed.begin(), typed.begin() + 4),
                          std::vector<std::uint8_t>(typed.begin() + 4, typed.end())});
        offset += kChunkOverhead + length;
    }
    return chunks;
}

AnimationRead decodeAnimatedPng(std::span<const std::uint8_t> bytes) {
    const auto chunks = pngChunks(bytes);
    AnimationRead animation;
    std::vector<PngChunk> before;  // IHDR, PLTE and whatever else precedes the frames
    std::vector<std::uint8_t> fileHeader;
    std::vector<FrameInProgress> frames;
    bool sawControl = false;
    std::uint32_t nextSequence = 0;
    for (const auto& chunk : chunks) {
        // Players refuse an animation whose frame chunks are out of order.
        if (chunk.type == "fcTL" || chunk.type == "fdAT") {
            // One counter serves both chunk types: fcTL 0, IDAT, fcTL 1, fdAT 2, fcTL 3 is in
            // order. A repeated or skipped number throws.
            if (bigEndian32(chunk.data, 0) != nextSequence++) {
                throw std::runtime_error(chunk.type + " out of sequence");
            }
        }
        if (chunk.type == "IHDR") {
            fileHeader = chunk.data;
        } else if (chunk.type == "acTL") {
            sawControl = true;
            animation.frameCount = bigEndian32(chunk.data, 0);
            animation.plays = bigEndian32(chunk.data, 4);
        } else if (chunk.type == "fcTL") {
            FrameInProgress frame;
            // The frame keeps the file's bit depth, colour type and the other fields after the
            // size, so IHDR must have come before. Width and height sit behind the four-byte
            // sequence number in fcTL. The frame's position and its dispose and blend settings are
            // not read: each picture is the frame's own rectangle, not the composed canvas.
            frame.header = fileHeader;
            std::copy_n(chunk.data.begin() + 4, 8, frame.header.begin());  // width, height
            frame.delayNumerator = bigEndian16(chunk.data, 20);
            frame.delayDenominator = bigEndian16(chunk.data, 22);
            frames.push_back(frame);
        } else if (chunk.type == "IDAT" && !frames.empty()) {
            // IDAT belongs to the animation only when an fcTL came before it; otherwise it is a
            // separate still picture. Data split over several chunks is one compressed stream, so
            // the pieces are joined in file order.
            frames.back().imageData.insert(frames.back().imageData.end(), chunk.data.begin(),
                                           chunk.data.end());
        } else if (chunk.type == "fdAT" && !frames.empty()) {
            // The first four bytes are the sequence number, which would corrupt the compressed
            // stream.
            frames.back().imageData.insert(frames.back().imageData.end(), chunk.data.begin() + 4,
                                           chunk.data.end());
        }
        // Tested after the branches above, so the fcTL that opens the first frame is already left
        // out.
        if (frames.empty()) {
            before.push_back(chunk);
        }
    }
    if (!sawControl) {
        throw std::runtime_error("no acTL: not an animated PNG");
    }
    if (frames.size() != animation.frameCount) {
        throw std::runtime_error("acTL counts " + std::to_string(animation.frameCount) +
                                 " frames, the file holds " + std::to_string(frames.size()));
    }
    for (const auto& frame : frames) {
        animation.frames.push_back(finishFrame(frame, before));
    }
    return animation;
}

}  // namespace morrowg1::console
