/*
 * Turns rows of colour numbers into PNG bytes in memory, and joins finished PNGs into an animated
 * one. For a still, the number of colours decides the storage; then each row is asked for, packed
 * and handed to libpng before the next, so no whole picture need exist. An animation is not
 * compressed again: the stills are split into chunks, and their image data is copied behind frame
 * headers, with new sequence numbers and checksums. Failures come back as a message in place of
 * the bytes.
 */
#include "raster/PngEncoding.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <string_view>

#include "console/page/Palette.h"

namespace morrowg1::raster {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kPaletteSize = 16;
// zlib's default: level 9 takes three times as long on a tall piece for
// files a few hundredths smaller.
constexpr int kCompressionLevel = 6;

// PNG's own limit on a side; libpng's default for its users is a million.
constexpr png_uint_32 kLongestPngSide = PNG_UINT_31_MAX;
constexpr std::size_t kChunkFrameBytes = 12;  // length, type, CRC

// libpng hands the file over in pieces. Its io pointer is the PngBytes given to png_set_write_fn,
// which has to live until the writing ends.
void appendToOutput(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PngBytes*>(png_get_io_ptr(png));
    output->insert(output->end(), data, data + length);
}

// The bytes are already in the vector, so a flush has nothing to do. A null function in its place
// would make libpng use its own, which takes the io pointer for a FILE.
void flushNothing(png_structp) {}

constexpr int kPackedBitDepth = 4;
constexpr int kByteBitDepth = 8;
constexpr std::size_t kPackedColours = 16;
constexpr std::size_t kPaletteColours = 256;
constexpr std::size_t kRgbBytes = 3;

// How the rows are stored: the fewest bits that hold every colour.
struct Storage {
    int bitDepth = kByteBitDepth;
    int colourType = PNG_COLOR_TYPE_PALETTE;
    std::size_t rowBytes = 0;
};

// An odd width at 4 bits is rounded up to a whole byte. A row of 5 pixels takes 3 bytes with 16
// colours, 5 bytes with 17 and 15 bytes with 257.
Storage storageFor(int width, std::size_t colours) {
    const auto pixels = static_cast<std::size_t>(width);
    if (colours <= kPackedColours) {
        return {kPackedBitDepth, PNG_COLOR_TYPE_PALETTE, (pixels + 1) / 2};
    }
    if (colours <= kPaletteColours) {
        return {kByteBitDepth, PNG_COLOR_TYPE_PALETTE, pixels};
    }
    return {kByteBitDepth, PNG_COLOR_TYPE_RGB, pixels * kRgbBytes};
}

// One row in the file's storage; two pixels a byte with the left one in the
// high half, a byte a pixel, or three.
void storeRow(std::span<const std::uint32_t> pixels, const Storage& storage,
              std::span<const console::Rgb> colours, std::vector<std::uint8_t>& out) {
    // The colour type is asked first, because 24-bit colour and the larger palette both have a bit
    // depth of 8.
    if (storage.colourType == PNG_COLOR_TYPE_RGB) {
        auto* byte = out.data();
        for (const std::uint32_t pixel : pixels) {
            const console::Rgb& rgb = colours[pixel];
            *byte++ = rgb.red;
            *byte++ = rgb.green;
            *byte++ = rgb.blue;
        }
    } else if (storage.bitDepth == kByteBitDepth) {
        std::transform(pixels.begin(), pixels.end(), out.begin(),
                       [](std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel); });
    } else {
        // The halves are or'ed in below, so what the row before left in the shared buffer has to
        // be cleared.
        std::fill(out.begin(), out.end(), 0);
        for (std::size_t x = 0; x < pixels.size(); ++x) {
            // Colours 3 and 10 side by side become 0x3A; after an odd width the last low half
            // stays 0.
            out[x / 2] |= static_cast<std::uint8_t>((pixels[x] & 0x0F) << ((x % 2 == 0) ? 4 : 0));
        }
    }
}

std::vector<png_color> paletteOf(std::span<const console::Rgb> colours) {
    std::vector<png_color> palette;
    for (const auto& rgb : colours) {
        palette.push_back({rgb.red, rgb.green, rgb.blue});
    }
    return palette;
}

// Bundles what the caller owns, mostly by reference, so that the vectors are destroyed in
// encodePng and not in the function that libpng's longjmp returns to.
struct RowWriting {
    PixelRows& rows;
    std::span<const console::Rgb> colours;
    Storage storage;
    const std::vector<png_color>& palette;
    std::vector<std::uint8_t>& rowBuffer;
};

// The caller says in one line what failed; libpng's own lines would go to
// standard error beside it.
void quietError(png_structp png, png_const_charp) {
    // libpng requires that an error handler does not return. The jump lands at the setjmp in
    // writeWithLibpng, which then yields 1.
    png_longjmp(png, 1);
}

void quietWarning(png_structp, png_const_charp) {}

// Nothing here may need a destructor: libpng reports errors by longjmp, and
// only its own calls can jump.
bool writeWithLibpng(const RowWriting& writing, PngBytes& output) {
    // Null also comes back when the libpng that is loaded does not fit the version of the header
    // compiled in.
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (png == nullptr) {
        return false;
    }
    // Set before png_set_IHDR, which checks the sides against these limits and would refuse a
    // picture taller than the default.
    png_set_user_limits(png, kLongestPngSide, kLongestPngSide);
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when it is reached in order and 1 when a later libpng call fails, so this
    // branch cleans up for all the calls below. The output may hold part of a file by then;
    // encodePng drops it.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const ImageSize size = writing.rows.size();
    png_set_write_fn(png, &output, appendToOutput, flushNothing);
    png_set_compression_level(png, kCompressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size.width),
                 static_cast<png_uint_32>(size.height), writing.storage.bitDepth,
                 writing.storage.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // libpng looks up the colour type and bit depth in info, so the palette goes in after
    // png_set_IHDR and before png_write_info, which writes both.
    if (writing.storage.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, writing.palette.data(), static_cast<int>(writing.palette.size()));
    }
    png_write_info(png, info);
    for (int y = 0; y < size.height; ++y) {
        // The row is packed and handed over before the next one is asked for, so a PixelRows may
        // return the same buffer each time.
        storeRow(writing.rows.next(), writing.storage, writing.colours, writing.rowBuffer);
        png_write_row(png, writing.rowBuffer.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// An image already in memory, row by row.
class ImageRows final : public PixelRows {
  public:
    // Only a reference is kept, so the image has to outlive this object.
    explicit ImageRows(const IndexedImage& image)
        : image_(image), row_(static_cast<std::size_t>(image.width)) {}

    ImageSize size() const override { return {image_.width, image_.height}; }

    // Widens the palette numbers to 32 bits in row_. The span shows that buffer, so the next call
    // overwrites it, and there is no check for calls past the last row.
    std::span<const std::uint32_t> next() override {
        const auto start = image_.pixels.begin() + static_cast<std::ptrdiff_t>(y_++) * image_.width;
        std::copy_n(start, image_.width, row_.begin());
        return row_;
    }

  private:
    const IndexedImage& image_;
    std::vector<std::uint32_t> row_;
    int y_ = 0;
};

// Sixteen colours, so storageFor gives every picture in this palette 4 bits a pixel.
std::vector<console::Rgb> pcColours() {
    std::vector<console::Rgb> colours;
    for (int colour = 0; colour < kPaletteSize; ++colour) {
        colours.push_back(console::paletteRgb(static_cast<console::ColourIndex>(colour)));
    }
    return colours;
}

// Both members are views into the PNG's own bytes and hold only while that vector is alive and
// unchanged.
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
    // After the last chunk the offset equals the size and the loop ends; an empty vector gives no
    // chunks.
    for (std::size_t offset = kPngSignature.size(); offset + kChunkFrameBytes <= bytes.size();) {
        const std::size_t length = bigEndianAt(bytes, offset);
        const auto* type = reinterpret_cast<const char*>(bytes.data() + offset + 4);
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC. The CRC is left out
        // here, since appendChunk works out a new one. An IHDR at offset 8 with 13 data bytes
        // moves the offset to 33.
        chunks.push_back({std::string_view(type, 4), bytes.subspan(offset + 8, length)});
        offset += kChunkFrameBytes + length;
    }
    return chunks;
}

// The highest byte goes first: 258 at width 2 shifts by 8, then by 0, and gives the bytes 1 and 2.
void appendBigEndian(PngBytes& bytes, std::uint32_t value, int width = 4) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void appendChunk(PngBytes& output, std::string_view type, std::span<const std::uint8_t> data) {
    appendBigEndian(output, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so its start is noted after the
    // length is written.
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

// The width and height as the frame's own IHDR gives them.
PngBytes frameControl(std::uint32_t sequence, const EncodedFrame& frame) {
    PngBytes data;
    appendBigEndian(data, sequence);
    // IHDR comes first in a PNG: behind the 8 signature bytes stand its length and type, so the
    // width is at byte 16 and the height at byte 20.
    appendBigEndian(data, bigEndianAt(frame.still, kPngSignature.size() + 8));
    appendBigEndian(data, bigEndianAt(frame.still, kPngSignature.size() + 12));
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

// Reads the rows through to the end, so a PixelRows serves for one call. The palette is built for
// 24-bit colour too, but is not written then.
PngResult encodePng(PixelRows& rows, std::span<const console::Rgb> colours) {
    const Storage storage = storageFor(rows.size().width, colours.size());
    const std::vector<png_color> palette = paletteOf(colours);
    std::vector<std::uint8_t> rowBuffer(storage.rowBytes);
    PngBytes output;
    if (!writeWithLibpng({rows, colours, storage, palette, rowBuffer}, output)) {
        return std::string("libpng could not encode the picture");
    }
    return output;
}

PngResult encodePng(const IndexedImage& image) {
    ImageRows rows(image);
    // The temporary colour table lives until the whole call has returned, so the span over it
    // stays valid.
    return encodePng(rows, pcColours());
}

// fcTL and fdAT chunks share one count without gaps. Two frames with one IDAT each give IHDR,
// acTL, PLTE, fcTL 0, IDAT, fcTL 1, fdAT 2, IEND. The first frame keeps its plain IDAT, which is
// what viewers without APNG show. Headers and palettes of later frames are dropped, so those
// frames are read with the first one's.
PngResult encodeAnimatedPng(std::span<const EncodedFrame> frames) {
    PngBytes output(kPngSignature.begin(), kPngSignature.end());
    std::uint32_t sequence = 0;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const bool first = index == 0;
        for (const Chunk& chunk : chunksOf(frames[index].still)) {
            if (chunk.type == "IHDR" && first) {
                appendChunk(output, chunk.type, chunk.data);
                appendChunk(output, "acTL", animationControl(frames.size()));
            } else if (chunk.type == "PLTE" && first) {
                appendChunk(output, chunk.type, chunk.data);
            } else if (chunk.type == "IDAT" && first) {
                // libpng may split a picture over several IDAT chunks; the frame's fcTL belongs
                // before the first of them only, when no number has been used yet.
                if (sequence == 0) {
                    appendChunk(output, "fcTL", frameControl(sequence++, frames[index]));
                }
                appendChunk(output, chunk.type, chunk.data);
            } else if (chunk.type == "IDAT") {
                appendChunk(output, "fdAT", frameData(sequence++, chunk.data));
            }
        }
        // The next frame's fcTL goes out here, once all of this frame's data is written, so the
        // branch for later IDAT chunks only has data to add.
        if (index + 1 < frames.size()) {
            appendChunk(output, "fcTL", frameControl(sequence++, frames[index + 1]));
        }
    }
    appendChunk(output, "IEND", {});
    return output;
}

// Every picture is encoded before any are joined, and the first failure ends the call with its
// message. All use the same 16 colours, so the first palette fits the later frames too.
PngResult encodeAnimatedPng(std::span<const AnimationFrame> frames) {
    std::vector<EncodedFrame> encoded;
    for (const auto& frame : frames) {
        auto still = encodePng(frame.image);
        if (auto* error = std::get_if<std::string>(&still)) {
            return *error;
        }
        encoded.push_back(
            {std::move(std::get<PngBytes>(still)), frame.delayNumerator, frame.delayDenominator});
    }
    return encodeAnimatedPng(encoded);
}

}  // namespace morrowg1::raster
