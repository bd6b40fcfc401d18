// A text picture of any size drawn as the VGA's text mode draws it, one pixel
// row at a time from the top, so that no more than one row of cells is ever
// held in pixels: glyphs of any height 8 or 9 pixels apart, colours from a
// table of any length, whole-pixel enlargement and the monitor's 4:3.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "raster/PageRaster.h"
#include "raster/TextFont.h"

namespace morrowg1::raster {

// A colour as the picture's colour table numbers it.
using ColourNumber = std::uint32_t;

// One cell as the raster draws it.
struct RasterCell {
    std::uint16_t glyph = 0;  // below the font's glyph count
    ColourNumber foreground = 7;
    ColourNumber background = 0;
    bool blinks = false;  // dark in the blink's hidden phase
};

// Where the cells come from: one text row at a time, `cells` as wide as the
// picture.
using CellRowSource = std::function<void(int row, std::span<RasterCell> cells)>;

// The VGA's text modes show 400 lines; the EGA's, whose fonts SAUCE can
// name, 350, on the same 4:3 screen.
inline constexpr int kVgaScreenLines = 400;
inline constexpr int kEgaScreenLines = 350;

struct TextPictureShape {
    int columns = 0;
    int rows = 0;
    TextFont font;
    int screenLines = kVgaScreenLines;  // of the text mode the font is for
};

// Pixel rows in all, counted past an int's range, so that a picture too tall
// to draw can be refused before textPictureSize is asked.
long long textPictureHeight(const TextPictureShape& shape, const RasterOptions& options);

ImageSize textPictureSize(const TextPictureShape& shape, const RasterOptions& options);

class CellBand;

// The picture's pixel rows, with its colour numbers, one after another from
// the top.
class TextPictureRows {
  public:
    TextPictureRows(const TextPictureShape& shape, CellRowSource cells,
                    const RasterOptions& options, BlinkPhase phase);
    ~TextPictureRows();
    TextPictureRows(const TextPictureRows&) = delete;
    TextPictureRows& operator=(const TextPictureRows&) = delete;

    ImageSize size() const { return size_; }
    // The next row, valid until the next call; at most size().height calls.
    std::span<const ColourNumber> next();

  private:
    TextPictureShape shape_;
    CellRowSource cells_;
    RasterOptions options_;
    BlinkPhase phase_;
    ImageSize size_;
    std::unique_ptr<CellBand> band_;
    std::vector<ColourNumber> widened_;
    int y_ = 0;
    int bandRow_ = -1;
    long long widenedFrom_ = -1;
};

}  // namespace morrowg1::raster
