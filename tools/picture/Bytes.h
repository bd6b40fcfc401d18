// Byte strings as the picture formats see them, and their little-endian
// numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace morrowg1::picture {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The caller makes sure that both bytes are there.
constexpr std::uint16_t wordAt(ByteView bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline void appendWord(Bytes& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

inline void appendDoubleWord(Bytes& bytes, std::uint32_t word) {
    appendWord(bytes, static_cast<std::uint16_t>(word & 0xFFFF));
    appendWord(bytes, static_cast<std::uint16_t>(word >> 16));
}

}  // namespace morrowg1::picture
