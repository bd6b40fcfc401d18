/*
 * Draws a picture into PNG bytes, or gives a sentence saying why it can't. The picture is first
 * reduced to numbered colours and to cells that name those numbers, and the encoder then pulls
 * pixel rows made from the cells. The cells and rows hold references to the picture, the colour
 * table and each other, so pngOfPicture keeps all of them alive until encoding is done. A picture
 * with visible blinking is drawn twice from the same cells and colours, once for each phase, and
 * the two results are joined.
 */
#include "tools/picture/png/PngPicture.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "raster/TextRaster.h"
#include "tools/picture/PageFitting.h"
#include "tools/picture/png/FontChoice.h"

namespace morrowg1::picture {

namespace {

constexpr int kPcColours = 16;
constexpr Attribute kBrightForeground = 0x08;
constexpr int kDoubleSetGlyphOffset = 256;

// The VGA's colour registers hold 6 bits a primary; the top bits repeat
// below them, so that 63 becomes 255.
std::uint8_t eightBits(std::uint8_t sixBits) {
    // For example 42 (binary 101010) gives 168 | 2 = 170.
    return static_cast<std::uint8_t>((sixBits << 2) | (sixBits >> 4));
}

// The picture's 16 colours first, then each exact colour it uses, once.
class ColourTable {
  public:
    // The palette takes numbers 0 to 15, so the four colour bits of an attribute are a colour
    // number as they stand. Exact colours follow from 16.
    explicit ColourTable(const Picture& picture) {
        for (int colour = 0; colour < kPcColours; ++colour) {
            const auto at = static_cast<std::size_t>(colour) * 3;
            // The palette holds three values a colour, so colour 5 is read from 15, 16 and 17.
            colours_.push_back(
                picture.palette ? console::Rgb{eightBits((*picture.palette)[at]),
                                               eightBits((*picture.palette)[at + 1]),
                                               eightBits((*picture.palette)[at + 2])}
                                : console::paletteRgb(static_cast<console::ColourIndex>(colour)));
        }
        for (const ExactColours& cell : picture.exactColours) {
            add(cell.foreground);
            add(cell.background);
        }
    }

    // at() throws for a colour the constructor didn't meet, so ask only about colours of the
    // picture the table was built from.
    raster::ColourNumber numberOf(ExactColour colour, raster::ColourNumber paletteColour) const {
        return colour == kPaletteColour ? paletteColour : numbers_.at(colour);
    }

    const std::vector<console::Rgb>& colours() const { return colours_; }

  private:
    void add(ExactColour colour) {
        if (colour != kPaletteColour && !numbers_.contains(colour)) {
            // The size before the push is the index the new colour is about to get; pushing first
            // would make each number one too high.
            numbers_.emplace(colour, static_cast<raster::ColourNumber>(colours_.size()));
            colours_.push_back(rgbOf(colour));
        }
    }

    std::vector<console::Rgb> colours_;
    std::unordered_map<ExactColour, raster::ColourNumber> numbers_;
};

// Cells as the PC shows them: bit 7 a bright background with iCE colours,
// else blink; with 512 glyphs, bit 3 the second 256 instead of brightness.
class PictureCells {
  public:
    // Keeps references to the picture and the table, so both must outlive this object.
    PictureCells(const Picture& picture, const ColourTable& colours, bool doubleSet)
        : picture_(picture), colours_(colours), doubleSet_(doubleSet) {}

    raster::RasterCell cellAt(std::size_t index) const {
        const ScreenCell cell = picture_.cells[index];
        const Attribute attribute = cell.attribute;
        const bool blinkBit = (attribute & kHighBit) != 0;
        raster::RasterCell drawn;
        drawn.glyph = cell.character;
        raster::ColourNumber foreground = attribute & 0x0F;
        // With 512 glyphs, attribute 0x0C on character 0x41 draws glyph 65 + 256 = 321 in colour
        // 4; with 256 it draws glyph 65 in colour 12.
        if (doubleSet_) {
            foreground &= 0x07;
            if ((attribute & kBrightForeground) != 0) {
                drawn.glyph = static_cast<std::uint16_t>(drawn.glyph + kDoubleSetGlyphOffset);
            }
        }
        // Attribute 0x9E has background 9 and stays still with iCE colours; without them it has
        // background 1 and blinks.
        const raster::ColourNumber background =
            picture_.iceColours ? (attribute >> 4) & 0x0F : (attribute >> 4) & 0x07;
        drawn.blinks = blinkBit && !picture_.iceColours;
        if (picture_.exactColours.empty()) {
            drawn.foreground = foreground;
            drawn.background = background;
        } else {
            // Exact colours run parallel to the cells, one entry for each cell. They replace only
            // the colours: the glyph and the blinking still come from the attribute.
            const ExactColours& exact = picture_.exactColours[index];
            drawn.foreground = colours_.numberOf(exact.foreground, foreground);
            drawn.background = colours_.numberOf(exact.background, background);
        }
        return drawn;
    }

    void fillRow(int row, std::span<raster::RasterCell> cells) const {
        // Cells lie row after row: at width 80, row 2 starts at cell 160. A span longer than the
        // width would run on into the next row.
        const auto first = static_cast<std::size_t>(row) * static_cast<std::size_t>(picture_.width);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            cells[column] = cellAt(first + column);
        }
    }

    // Whether any cell looks different when blinking glyphs are hidden.
    bool showBlink(const raster::TextFont& font) const {
        for (std::size_t index = 0; index < picture_.cells.size(); ++index) {
            const auto cell = cellAt(index);
            // A blinking blank, or a glyph in its background's colour, looks the same in both
            // phases and doesn't call for an animation.
            if (cell.blinks && cell.foreground != cell.background && lit(font, cell.glyph)) {
                return true;
            }
        }
        return false;
    }

  private:
    static bool lit(const raster::TextFont& font, std::uint16_t glyph) {
        // A glyph number past the font's end counts as blank, which also keeps font.row within the
        // font.
        if (glyph >= font.glyphCount) {
            return false;
        }
        for (int line = 0; line < font.height; ++line) {
            if (font.row(glyph, line) != 0) {
                return true;
            }
        }
        return false;
    }

    const Picture& picture_;
    const ColourTable& colours_;
    bool doubleSet_;
};

// The picture's pixel rows for the PNG encoder.
class PictureRows final : public raster::PixelRows {
  public:
    // The row callback holds a reference to the cells, which must live as long as these rows are
    // read.
    PictureRows(const raster::TextPictureShape& shape, const PictureCells& cells,
                const raster::RasterOptions& options, raster::BlinkPhase phase)
        : rows_(
              shape,
              [&cells](int row, std::span<raster::RasterCell> out) { cells.fillRow(row, out); },
              options, phase) {}

    raster::ImageSize size() const override { return rows_.size(); }
    std::span<const std::uint32_t> next() override { return rows_.next(); }

  private:
    raster::TextPictureRows rows_;
};

// A few cells can describe a picture of billions of pixels (a compressed
// XBin, a cursor sent far down); past this one takes seconds to draw and
// more to open. It is 11,650 rows of 80 columns at 9 dots, taller than any
// piece the scene has drawn.
constexpr long long kMostPixels = 1LL << 27;

std::optional<std::string> tooLargeToDraw(const raster::TextPictureShape& shape,
                                          const raster::RasterOptions& options) {
    // Widened before multiplying, so that a huge column count can't overflow int.
    const long long width =
        static_cast<long long>(shape.columns) * options.letterSpacing * options.scale;
    const long long height = raster::textPictureHeight(shape, options);
    if (width * height <= kMostPixels) {
        return std::nullopt;
    }
    return "the picture would be " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; png draws at most " + std::to_string(kMostPixels);
}

}  // namespace

PictureDrawing pngOfPicture(const Picture& picture, const PngPictureOptions& options) {
    const ChosenFont font = fontFor(picture, options.raster.letterSpacing);
    const ColourTable colours(picture);
    // More than 256 glyphs turns attribute bit 3 from brightness into the choice of glyph set.
    const PictureCells cells(picture, colours, font.font.glyphCount > raster::kCodeCount);
    const raster::TextPictureShape shape{picture.width, picture.height, font.font,
                                         font.screenLines};
    // The font's warnings go in first, so every return below carries them, a refusal included.
    PictureDrawing drawing{{}, font.warnings};
    // Checked before any row is drawn or encoded, since the limit is there to spare that work.
    if (auto refusal = tooLargeToDraw(shape, options.raster)) {
        drawing.png = std::move(*refusal);
        return drawing;
    }
    PictureRows shownRows(shape, cells, options.raster, raster::BlinkPhase::shown);
    raster::PngResult shown = raster::encodePng(shownRows, colours.colours());
    // The shown phase alone is the answer for a still picture. A failed encoding leaves here too,
    // its message passed on as the result.
    if (!options.animateBlink || !cells.showBlink(font.font) ||
        std::holds_alternative<std::string>(shown)) {
        drawing.png = std::move(shown);
        return drawing;
    }
    // Rows are used up by encoding, so the second phase needs its own. It takes the same colour
    // table, which keeps the colour numbers alike in both frames.
    PictureRows hiddenRows(shape, cells, options.raster, raster::BlinkPhase::hidden);
    raster::PngResult hidden = raster::encodePng(hiddenRows, colours.colours());
    if (std::holds_alternative<std::string>(hidden)) {
        drawing.png = std::move(hidden);
        return drawing;
    }
    // Each frame lasts 16/60 of a second, about 0.27, so a whole blink takes about 0.53. The shown
    // phase comes first.
    const std::array<raster::EncodedFrame, 2> frames = {{
        {std::move(std::get<raster::PngBytes>(shown)), kBlinkPhaseFrames, kFramesPerSecond},
        {std::move(std::get<raster::PngBytes>(hidden)), kBlinkPhaseFrames, kFramesPerSecond},
    }};
    drawing.png = raster::encodeAnimatedPng(frames);
    return drawing;
}

// Only the PNG or its error text is handed on; the drawing's warnings are dropped here.
raster::PngResult pngOfPage(const console::PageBytes& page, const PngPictureOptions& options) {
    return pngOfPicture(pictureOfPage(page), options).png;
}

}  // namespace morrowg1::picture
