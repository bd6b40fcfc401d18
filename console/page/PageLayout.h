// The byte layout of the PC colour text page: 80 x 25 cells of two bytes,
// character code then attribute, row by row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace morrowg1::console {

inline constexpr int kPageColumns = 80;
inline constexpr int kPageRows = 25;
// Rows 1-24 scroll when printing runs off the bottom; row 25 never does.
inline constexpr int kTextViewRows = 24;
inline constexpr int kCellCount = kPageColumns * kPageRows;
inline constexpr std::size_t kBytesPerCell = 2;
inline constexpr std::size_t kRowBytes = kPageColumns * kBytesPerCell;
inline constexpr std::size_t kPageBytes = kCellCount * kBytesPerCell;

using Attribute = std::uint8_t;
using ColourIndex = std::uint8_t;
using PageBytes = std::array<std::uint8_t, kPageBytes>;

inline constexpr std::uint8_t kBlankCharacter = 32;

struct ScreenCell {
    std::uint8_t character = kBlankCharacter;
    Attribute attribute = 7;

    friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// Rows and columns count from 1, row first.
constexpr std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kPageColumns + (column - 1));
}

constexpr std::size_t cellOffset(int row, int column) {
    return cellIndex(row, column) * kBytesPerCell;
}

constexpr ScreenCell cellAt(const PageBytes& page, std::size_t index) {
    return ScreenCell{page[index * kBytesPerCell], page[index * kBytesPerCell + 1]};
}

constexpr ColourIndex foregroundOf(Attribute attribute) {
    return attribute & 0x0F;
}
constexpr ColourIndex backgroundOf(Attribute attribute) {
    return (attribute >> 4) & 0x07;
}
constexpr bool blinks(Attribute attribute) {
    return (attribute & 0x80) != 0;
}

}  // namespace morrowg1::console
