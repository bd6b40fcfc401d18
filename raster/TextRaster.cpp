/*
 * Makes a picture of text one pixel row at a time, from the top down. Each row asked for is traced
 * back to a line of the unscaled text; when that line lies in a new text row, the band of cells is
 * drawn afresh, and the line is then widened by the scale. Only one text row is held in pixels, so
 * the memory used does not grow with the number of rows. The spans handed out show buffers that
 * later calls overwrite.
 */
#include "raster/TextRaster.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "console/page/PageLayout.h"
#include "raster/PixelScaling.h"

namespace morrowg1::raster {

namespace {

constexpr int kNinthColumnFirstCode = 0xC0;
constexpr int kNinthColumnLastCode = 0xDF;
constexpr int kCodeMask = 0xFF;

// The VGA repeats the eighth column only for the line-drawing codes, so
// their lines join across cells; every other glyph gets a blank column. The
// code decides, whichever half of a 512-glyph font it comes from.
bool copiesEighthColumn(std::uint16_t glyph) {
    // Drops the bit that picks the second half: glyph 0x1C4 is judged as code 0xC4 and so joins
    // its neighbour.
    const int code = glyph & kCodeMask;
    return code >= kNinthColumnFirstCode && code <= kNinthColumnLastCode;
}

// The width the PC's monitor gives the 80 columns of a text mode is the
// height of the mode's lines at 4:3; other widths keep those pixels' shape.
long long aspectHeight(const TextPictureShape& shape, const RasterOptions& options) {
    const long long pagePixelsAcross =
        static_cast<long long>(console::kPageColumns) * options.letterSpacing * options.scale;
    const long long pageLines = shape.screenLines;
    const long long nativeHeight = static_cast<long long>(shape.rows) * shape.font.height;
    // 80 columns of 9 dots are 720 across, which makes 540 at 4:3. On a 400-line screen, 25 rows
    // of 16 lines become 540 high and 50 rows 1080. Multiplying before dividing keeps the fraction
    // until the end.
    return nativeHeight * pcAspectHeight(static_cast<int>(pagePixelsAcross)) / pageLines;
}

}  // namespace

// A text row of cells in pixels, one line of the glyphs after another.
class CellBand {
  public:
    CellBand(const TextPictureShape& shape, int spacing)
        : shape_(shape),
          spacing_(spacing),
          width_(shape.columns * spacing),
          cells_(static_cast<std::size_t>(shape.columns)),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(shape.font.height)) {}

    void draw(int row, const CellRowSource& source, BlinkPhase phase) {
        // The source has to set every cell, since cells_ still holds the row drawn before.
        source(row, cells_);
        for (int column = 0; column < shape_.columns; ++column) {
            drawCell(column, cells_[static_cast<std::size_t>(column)], phase);
        }
    }

    std::span<const ColourNumber> line(int y) const {
        return std::span(pixels_).subspan(static_cast<std::size_t>(y) * width_,
                                          static_cast<std::size_t>(width_));
    }

  private:
    void drawCell(int column, const RasterCell& cell, BlinkPhase phase) {
        const bool hidden = phase == BlinkPhase::hidden && cell.blinks;
        const bool ninth = spacing_ > kGlyphWidth && copiesEighthColumn(cell.glyph);
        // A number the font does not have shows glyph 0, so that row() does not read past the
        // font's bytes.
        const std::uint16_t glyph =
            cell.glyph < shape_.font.glyphCount ? cell.glyph : static_cast<std::uint16_t>(0);
        for (int y = 0; y < shape_.font.height; ++y) {
            // A blink's hidden phase clears the glyph's bits, which leaves the cell in its
            // background colour.
            const unsigned bits = hidden ? 0U : shape_.font.row(glyph, y);
            ColourNumber* out = pixels_.data() + static_cast<std::size_t>(y) * width_ +
                                static_cast<std::size_t>(column * spacing_);
            for (int x = 0; x < kGlyphWidth; ++x) {
                out[x] =
                    ((bits >> (kGlyphWidth - 1 - x)) & 1U) != 0 ? cell.foreground : cell.background;
            }
            // Does nothing at a spacing of 8. Bit 0 is the eighth column, which is repeated here
            // for the codes that join.
            for (int x = kGlyphWidth; x < spacing_; ++x) {
                out[x] = ninth && (bits & 1U) != 0 ? cell.foreground : cell.background;
            }
        }
    }

    // Members are set up in this order, and pixels_ is sized from width_, so width_ has to stay
    // ahead of it.
    TextPictureShape shape_;
    int spacing_;
    std::size_t width_;
    std::vector<RasterCell> cells_;
    std::vector<ColourNumber> pixels_;
};

long long textPictureHeight(const TextPictureShape& shape, const RasterOptions& options) {
    const long long nativeHeight = static_cast<long long>(shape.rows) * shape.font.height;
    // The aspect may stretch the text but not shrink it, so no glyph line is lost. The scale is
    // already part of aspectHeight, through the width.
    return options.pcAspect ? std::max(aspectHeight(shape, options), nativeHeight)
                            : nativeHeight * options.scale;
}

ImageSize textPictureSize(const TextPictureShape& shape, const RasterOptions& options) {
    const int width = shape.columns * options.letterSpacing * options.scale;
    return {width, static_cast<int>(textPictureHeight(shape, options))};
}

TextPictureRows::TextPictureRows(const TextPictureShape& shape, CellRowSource cells,
                                 const RasterOptions& options, BlinkPhase phase)
    : shape_(shape),
      cells_(std::move(cells)),
      options_(options),
      phase_(phase),
      size_(textPictureSize(shape, options)),
      band_(std::make_unique<CellBand>(shape, options.letterSpacing)),
      widened_(static_cast<std::size_t>(size_.width)) {}

// Defined here because the unique_ptr can only delete a CellBand where that class is complete.
TextPictureRows::~TextPictureRows() = default;

std::span<const ColourNumber> TextPictureRows::next() {
    const long long nativeHeight = static_cast<long long>(shape_.rows) * shape_.font.height;
    // Integer arithmetic keeps the pattern of repeated rows exact, as the
    // page's enlargement does.
    const long long source = static_cast<long long>(y_++) * nativeHeight / size_.height;
    const int row = static_cast<int>(source / shape_.font.height);
    if (row != bandRow_) {
        band_->draw(row, cells_, phase_);
        bandRow_ = row;
        widenedFrom_ = -1;
    }
    const auto line = band_->line(static_cast<int>(source % shape_.font.height));
    // Nothing to widen, so the band's own line is handed out without a copy.
    if (options_.scale == 1) {
        return line;
    }
    if (source != widenedFrom_) {
        auto out = widened_.begin();
        for (const ColourNumber pixel : line) {
            out = std::fill_n(out, options_.scale, pixel);
        }
        widenedFrom_ = source;
    }
    return widened_;
}

}  // namespace morrowg1::raster
