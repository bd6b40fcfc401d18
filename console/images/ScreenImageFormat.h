// The screen image file: a 7-byte header, then a ready-made copy of the text
// page. The loader reads it and the picture tool writes and checks it, both
// through this one layout.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace morrowg1::console {

inline constexpr std::uint8_t kScreenImageMarker = 0xFD;
// Where the colour text page lies in a PC's memory, as segment:offset.
inline constexpr std::uint16_t kColourTextSegment = 0xB800;
inline constexpr std::uint16_t kColourTextOffset = 0x0000;

// The marker, the segment and offset of the memory the data was saved from,
// then the data length; 16-bit fields least significant byte first. The
// loader uses only the length.
struct ScreenImageHeader {
    static constexpr std::size_t kSize = 7;
    static constexpr std::size_t kMarkerAt = 0;
    static constexpr std::size_t kSegmentAt = 1;
    static constexpr std::size_t kOffsetAt = 3;
    static constexpr std::size_t kLengthAt = 5;

    std::array<std::uint8_t, kSize> bytes{};

    // The caller makes sure that the file holds a whole header.
    static constexpr ScreenImageHeader of(std::span<const std::uint8_t> file) {
        ScreenImageHeader header;
        std::copy_n(file.begin(), kSize, header.bytes.begin());
        return header;
    }

    // The header of `length` data bytes saved from the colour text page.
    static constexpr ScreenImageHeader ofColourText(std::uint16_t length) {
        ScreenImageHeader header;
        header.bytes[kMarkerAt] = kScreenImageMarker;
        header.putWord(kSegmentAt, kColourTextSegment);
        header.putWord(kOffsetAt, kColourTextOffset);
        header.putWord(kLengthAt, length);
        return header;
    }

    constexpr std::uint8_t marker() const { return bytes[kMarkerAt]; }
    constexpr std::uint16_t segment() const { return wordAt(kSegmentAt); }
    constexpr std::uint16_t offset() const { return wordAt(kOffsetAt); }
    constexpr std::uint16_t length() const { return wordAt(kLengthAt); }

  private:
    constexpr std::uint16_t wordAt(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    }
    constexpr void putWord(std::size_t at, std::uint16_t word) {
        bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
    }
};

}  // namespace morrowg1::console
