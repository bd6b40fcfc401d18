// A picture in memory, of any size: what every format is read into and
// written from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/page/PageLayout.h"
#include "console/page/Palette.h"
#include "tools/picture/Sauce.h"

namespace morrowg1::picture {

using console::Attribute;
using console::ScreenCell;

// What a cell holds before anything is drawn into it: a space, light grey on
// black, as on a freshly cleared PC screen.
inline constexpr ScreenCell kBlankCell{32, 7};
inline constexpr Attribute kHighBit = 0x80;

// A font carried by an XBin: height bytes per character, top row first.
struct PictureFont {
    int height = 16;
    std::vector<std::uint8_t> glyphs;

    friend bool operator==(const PictureFont&, const PictureFont&) = default;
};

// Red, green and blue, 0-63 each, for the 16 colours.
using VgaPalette = std::array<std::uint8_t, 48>;

// A cell's colours exactly as the file gave them where they are none of the
// PC's 16 (24-bit and 256-colour ANSI); its attribute holds the nearest PC
// colours, for whatever cannot show these.
// 0xRRGGBB, or kPaletteColour: the attribute's own colour.
using ExactColour = std::uint32_t;
inline constexpr ExactColour kPaletteColour = 0xFFFFFFFF;

struct ExactColours {
    ExactColour foreground = kPaletteColour;
    ExactColour background = kPaletteColour;

    friend bool operator==(const ExactColours&, const ExactColours&) = default;
};

constexpr ExactColour exactColourOf(console::Rgb rgb) {
    return (static_cast<ExactColour>(rgb.red) << 16) | (static_cast<ExactColour>(rgb.green) << 8) |
           rgb.blue;
}

constexpr console::Rgb rgbOf(ExactColour colour) {
    return {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour)};
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<ScreenCell> cells;  // row by row, width * height of them
    // Attribute bit 7 selects a bright background instead of blinking.
    bool iceColours = false;
    std::optional<SauceRecord> sauce;
    std::optional<VgaPalette> palette;
    std::optional<PictureFont> font;
    // Empty, or one for each cell, in the order of `cells`.
    std::vector<ExactColours> exactColours;

    // Rows and columns from 0 here: a picture has no cursor to count from 1.
    ScreenCell& cell(int row, int column) {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(column)];
    }
    const ScreenCell& cell(int row, int column) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(column)];
    }

    friend bool operator==(const Picture&, const Picture&) = default;
};

// A picture of this size, every cell blank.
Picture blankPicture(int width, int height);

// No reader builds a picture larger than this, whatever its input claims.
inline constexpr std::size_t kMaximumCells = std::size_t{1} << 24;

// The one reason why bytes hold no picture, or a picture cannot be written.
struct FormatFailure {
    std::string reason;
};

// A reader's answer: the picture and what it had to change to make one.
struct PictureReading {
    Picture picture;
    std::vector<std::string> warnings;
};
using ReadResult = std::variant<PictureReading, FormatFailure>;

// A writer's answer: the file's bytes and what the format could not keep.
struct PictureWriting {
    Bytes bytes;
    std::vector<std::string> warnings;
};
using WriteResult = std::variant<PictureWriting, FormatFailure>;

}  // namespace morrowg1::picture
