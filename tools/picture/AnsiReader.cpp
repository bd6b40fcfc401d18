// ANSI art as ANSI.SYS draws it: code page 437 text on a screen of 80 columns
// (or the width SAUCE gives) that wraps at its right edge and grows downwards,
// coloured and moved by the CSI sequences ANSI.SYS knows, plus the 24-bit
// and 256-colour forms later editors write.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tools/picture/Formats.h"
#include "tools/picture/NearestColour.h"

namespace morrowg1::picture {

namespace {

constexpr int kDefaultColumns = 80;
constexpr int kWidestPicture = 4096;
constexpr int kTabWidth = 8;
constexpr std::size_t kMostParameters = 16;
constexpr int kLargestParameter = 65535;
constexpr std::uint8_t kEscape = 0x1B;
constexpr int kPcColours = 16;
constexpr int kPageBackgrounds = 8;
// ANSI numbers its colour bits red, green, blue; the PC blue, green, red.
constexpr std::array<std::uint8_t, 8> kPcOfAnsiBits = {0, 4, 2, 6, 1, 5, 3, 7};

// SGR parameters.
enum Sgr : int {
    reset = 0,
    bold = 1,
    blink = 5,
    fastBlink = 6,
    reverse = 7,
    normalIntensity = 22,
    blinkOff = 25,
    reverseOff = 27,
    firstForeground = 30,
    extendedForeground = 38,
    defaultForeground = 39,
    firstBackground = 40,
    extendedBackground = 48,
    defaultBackground = 49,
    firstBrightForeground = 90,
    firstBrightBackground = 100,
};
constexpr int kExtendedIndexed = 5;
constexpr int kExtendedRgb = 2;
// The private mode in which bit 7 gives bright backgrounds (iCE colours).
constexpr int kIceColourMode = 33;

int maximumRows(int columns) {
    return static_cast<int>(kMaximumCells / static_cast<std::size_t>(columns));
}

struct Csi {
    std::vector<int> parameters;
    bool isPrivate = false;
    std::uint8_t final = 0;

    int at(std::size_t index, int fallback) const {
        return index < parameters.size() ? parameters[index] : fallback;
    }
    // Cursor counts: a missing or zero count moves by one.
    int count() const { return std::max(1, at(0, 1)); }
};

// The colours that the next character is drawn in, as SGR sets them.
struct Pen {
    int foreground = 7;  // PC colour bits, 0-7
    int background = 0;
    bool bold = false;   // the bright foregrounds
    bool blink = false;  // bit 7: blinking, or with iCE colours a bright background
    bool reverse = false;
    ExactColours exact;  // where a colour beyond the PC's 16 was asked for
};

class AnsiScreen {
  public:
    AnsiScreen(int columns, bool iceColours) : columns_(columns), iceColours_(iceColours) {}

    std::optional<FormatFailure> interpret(ByteView text);
    PictureReading finish(int sauceLines) &&;

  private:
    std::size_t parseCsi(ByteView text, std::size_t start, Csi& csi) const;
    void perform(const Csi& csi);
    void selectGraphicRendition(const Csi& csi);
    std::size_t selectExtendedColour(const Csi& csi, std::size_t at, bool foreground);
    void setRgbColour(bool foreground, console::Rgb colour);
    void setPcColour(bool foreground, console::ColourIndex colour);
    void put(std::uint8_t character);
    void erase(int fromRow, int fromColumn, int toRow, int toColumn);
    void moveTo(int row, int column);
    void ensureRows(int rows);
    Attribute attribute() const;
    ExactColours exactColours() const;
    void keepExactColours(std::size_t first, std::size_t last);

    int columns_;
    bool iceColours_;
    std::vector<ScreenCell> cells_;
    int rowsAllocated_ = 0;
    int rowsDrawn_ = 0;
    int row_ = 0;
    int column_ = 0;
    int savedRow_ = 0;
    int savedColumn_ = 0;
    Pen pen_;
    bool tooTall_ = false;
    // One for each cell once any cell has an exact colour.
    std::vector<ExactColours> exactColours_;
};

std::optional<FormatFailure> AnsiScreen::interpret(ByteView text) {
    for (std::size_t position = 0; position < text.size() && !tooTall_; ++position) {
        const std::uint8_t byte = text[position];
        if (byte == kEndOfFileByte) {
            break;
        }
        if (byte == kEscape) {
            if (position + 1 < text.size() && text[position + 1] == '[') {
                Csi csi;
                position = parseCsi(text, position + 2, csi);
                perform(csi);
            }
            continue;
        }
        switch (byte) {
            case '\r':
                column_ = 0;
                break;
            case '\n':
                moveTo(row_ + 1, 0);
                break;
            case '\t':
                column_ = std::min(columns_ - 1, (column_ / kTabWidth + 1) * kTabWidth);
                break;
            default:
                put(byte);
        }
    }
    if (tooTall_) {
        return FormatFailure{"the picture runs past row " + std::to_string(maximumRows(columns_))};
    }
    return std::nullopt;
}

// Returns the position of the final byte, or of the last byte when the
// sequence is cut off, in which case `csi.final` stays 0 and nothing happens.
std::size_t AnsiScreen::parseCsi(ByteView text, std::size_t start, Csi& csi) const {
    std::size_t position = start;
    bool inParameter = false;
    for (; position < text.size(); ++position) {
        const std::uint8_t byte = text[position];
        if (byte >= '0' && byte <= '9') {
            if (!inParameter) {
                csi.parameters.push_back(0);
                inParameter = true;
            }
            int& value = csi.parameters.back();
            value = std::min(kLargestParameter, value * 10 + (byte - '0'));
        } else if (byte == ';') {
            if (!inParameter) {
                csi.parameters.push_back(0);
            }
            inParameter = false;
        } else if (byte == '?' || byte == '=' || byte == '<' || byte == '>') {
            csi.isPrivate = true;
        } else if (byte >= 0x40 && byte <= 0x7E) {
            csi.final = byte;
            break;
        } else if (byte < 0x20 || byte > 0x3F) {
            break;  // not a sequence after all; the byte is not drawn either
        }
        if (csi.parameters.size() > kMostParameters) {
            csi.parameters.resize(kMostParameters);
        }
    }
    return std::min(position, text.size() - 1);
}

void AnsiScreen::perform(const Csi& csi) {
    if (csi.isPrivate) {
        if (csi.at(0, 0) == kIceColourMode && (csi.final == 'h' || csi.final == 'l')) {
            iceColours_ = csi.final == 'h';
        }
        return;
    }
    switch (csi.final) {
        case 'A':
            moveTo(row_ - csi.count(), column_);
            break;
        case 'B':
            moveTo(row_ + csi.count(), column_);
            break;
        case 'C':
            moveTo(row_, column_ + csi.count());
            break;
        case 'D':
            moveTo(row_, column_ - csi.count());
            break;
        case 'H':
        case 'f':
            moveTo(std::max(1, csi.at(0, 1)) - 1, std::max(1, csi.at(1, 1)) - 1);
            break;
        case 'J':
            if (csi.at(0, 0) == 2) {
                erase(0, 0, rowsAllocated_ - 1, columns_ - 1);
                moveTo(0, 0);  // as ANSI.SYS does
            } else if (csi.at(0, 0) == 1) {
                erase(0, 0, row_, column_);
            } else {
                erase(row_, column_, rowsAllocated_ - 1, columns_ - 1);
            }
            break;
        case 'K':
            if (csi.at(0, 0) == 2) {
                erase(row_, 0, row_, columns_ - 1);
            } else if (csi.at(0, 0) == 1) {
                erase(row_, 0, row_, column_);
            } else {
                erase(row_, column_, row_, columns_ - 1);
            }
            break;
        case 's':
            savedRow_ = row_;
            savedColumn_ = column_;
            break;
        case 'u':
            moveTo(savedRow_, savedColumn_);
            break;
        case 'm':
            selectGraphicRendition(csi);
            break;
        case 't':  // PabloDraw: 0 for the background, 1 for the foreground, then R;G;B
            if (csi.parameters.size() == 4) {
                const auto level = [&](std::size_t index) {
                    return static_cast<std::uint8_t>(std::min(255, csi.parameters[index]));
                };
                setRgbColour(csi.parameters[0] == 1, {level(1), level(2), level(3)});
            }
            break;
        default:
            break;
    }
}

void AnsiScreen::selectGraphicRendition(const Csi& csi) {
    if (csi.parameters.empty()) {
        pen_ = Pen{};
        return;
    }
    for (std::size_t index = 0; index < csi.parameters.size(); ++index) {
        const int parameter = csi.parameters[index];
        if (parameter == reset) {
            pen_ = Pen{};
        } else if (parameter == bold) {
            pen_.bold = true;
        } else if (parameter == blink || parameter == fastBlink) {
            pen_.blink = true;
        } else if (parameter == reverse) {
            pen_.reverse = true;
        } else if (parameter == normalIntensity) {
            pen_.bold = false;
        } else if (parameter == blinkOff) {
            pen_.blink = false;
        } else if (parameter == reverseOff) {
            pen_.reverse = false;
        } else if (parameter >= firstForeground && parameter < firstForeground + 8) {
            pen_.foreground = kPcOfAnsiBits[parameter - firstForeground];
            pen_.exact.foreground = kPaletteColour;
        } else if (parameter == defaultForeground) {
            pen_.foreground = Pen{}.foreground;
            pen_.exact.foreground = kPaletteColour;
        } else if (parameter >= firstBackground && parameter < firstBackground + 8) {
            pen_.background = kPcOfAnsiBits[parameter - firstBackground];
            pen_.exact.background = kPaletteColour;
        } else if (parameter == defaultBackground) {
            pen_.background = Pen{}.background;
            pen_.exact.background = kPaletteColour;
        } else if (parameter >= firstBrightForeground && parameter < firstBrightForeground + 8) {
            pen_.foreground = kPcOfAnsiBits[parameter - firstBrightForeground];
            pen_.exact.foreground = kPaletteColour;
            pen_.bold = true;
        } else if (parameter >= firstBrightBackground && parameter < firstBrightBackground + 8) {
            pen_.background = kPcOfAnsiBits[parameter - firstBrightBackground];
            pen_.exact.background = kPaletteColour;
            pen_.blink = true;
        } else if (parameter == extendedForeground || parameter == extendedBackground) {
            index = selectExtendedColour(csi, index, parameter == extendedForeground);
        }
    }
}

// 38;5;N or 38;2;R;G;B (48 for the background); returns the index of the last
// parameter used.
std::size_t AnsiScreen::selectExtendedColour(const Csi& csi, std::size_t at, bool foreground) {
    const int form = csi.at(at + 1, -1);
    if (form == kExtendedIndexed && at + 2 < csi.parameters.size()) {
        const int index = std::min(255, csi.parameters[at + 2]);
        if (index < kPcColours) {
            // The 16 ANSI colours are the PC's own, in ANSI order.
            const auto colour =
                static_cast<console::ColourIndex>((index & 0x08) | kPcOfAnsiBits[index & 0x07]);
            setPcColour(foreground, colour);
        } else {
            setRgbColour(foreground, xtermColour(index));
        }
        return at + 2;
    }
    if (form == kExtendedRgb && at + 4 < csi.parameters.size()) {
        const auto level = [&](std::size_t index) {
            return static_cast<std::uint8_t>(std::min(255, csi.parameters[index]));
        };
        setRgbColour(foreground, {level(at + 2), level(at + 3), level(at + 4)});
        return at + 4;
    }
    return csi.parameters.size();
}

void AnsiScreen::setRgbColour(bool foreground, console::Rgb colour) {
    // Without iCE colours a bright background would blink instead.
    const int choices = foreground || iceColours_ ? kPcColours : kPageBackgrounds;
    const console::ColourIndex nearest = nearestPcColour(colour, choices);
    setPcColour(foreground, nearest);
    // A PC colour asked for by its RGB is that colour, nothing more exact.
    if (console::paletteRgb(nearest) != colour) {
        (foreground ? pen_.exact.foreground : pen_.exact.background) = exactColourOf(colour);
    }
}

void AnsiScreen::setPcColour(bool foreground, console::ColourIndex colour) {
    (foreground ? pen_.exact.foreground : pen_.exact.background) = kPaletteColour;
    const bool bright = (colour & 0x08) != 0;
    if (foreground) {
        pen_.foreground = colour & 0x07;
        pen_.bold = bright;
    } else if (iceColours_ || !bright) {
        pen_.background = colour & 0x07;
        pen_.blink = bright;
    } else {
        pen_.background = nearestPcColour(console::paletteRgb(colour), kPageBackgrounds);
    }
}

Attribute AnsiScreen::attribute() const {
    int foreground = pen_.foreground;
    int background = pen_.background;
    if (pen_.reverse) {
        std::swap(foreground, background);
    }
    return static_cast<Attribute>((pen_.bold ? 0x08 : 0) | foreground | (background << 4) |
                                  (pen_.blink ? kHighBit : 0));
}

ExactColours AnsiScreen::exactColours() const {
    ExactColours colours = pen_.exact;
    if (pen_.reverse) {
        std::swap(colours.foreground, colours.background);
    }
    return colours;
}

// The pen's exact colours into cells first to last (not included); the
// cells get their own list only once one of them has such a colour.
void AnsiScreen::keepExactColours(std::size_t first, std::size_t last) {
    const ExactColours colours = exactColours();
    if (exactColours_.empty() && colours == ExactColours{}) {
        return;
    }
    if (exactColours_.size() < cells_.size()) {
        exactColours_.resize(cells_.size());
    }
    std::fill(exactColours_.begin() + static_cast<std::ptrdiff_t>(first),
              exactColours_.begin() + static_cast<std::ptrdiff_t>(last), colours);
}

void AnsiScreen::moveTo(int row, int column) {
    row_ = std::clamp(row, 0, maximumRows(columns_));
    column_ = std::clamp(column, 0, columns_ - 1);
}

void AnsiScreen::ensureRows(int rows) {
    if (rows > rowsAllocated_) {
        cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_),
                      kBlankCell);
        rowsAllocated_ = rows;
    }
}

void AnsiScreen::put(std::uint8_t character) {
    if (row_ >= maximumRows(columns_)) {
        tooTall_ = true;
        return;
    }
    ensureRows(row_ + 1);
    const std::size_t at = static_cast<std::size_t>(row_) * columns_ + column_;
    cells_[at] = {character, attribute()};
    keepExactColours(at, at + 1);
    rowsDrawn_ = std::max(rowsDrawn_, row_ + 1);
    if (++column_ == columns_) {
        column_ = 0;
        ++row_;
    }
}

// Cells from one position to another, both included, in reading order; rows
// that nothing has reached yet are blank already.
void AnsiScreen::erase(int fromRow, int fromColumn, int toRow, int toColumn) {
    if (toRow >= rowsAllocated_) {
        toRow = rowsAllocated_ - 1;
        toColumn = columns_ - 1;
    }
    if (toRow < fromRow) {
        return;
    }
    const ScreenCell blank{console::kBlankCharacter, attribute()};
    const auto first =
        cells_.begin() + (static_cast<std::ptrdiff_t>(fromRow) * columns_ + fromColumn);
    const auto last =
        cells_.begin() + (static_cast<std::ptrdiff_t>(toRow) * columns_ + toColumn + 1);
    std::fill(first, last, blank);
    keepExactColours(static_cast<std::size_t>(first - cells_.begin()),
                     static_cast<std::size_t>(last - cells_.begin()));
}

PictureReading AnsiScreen::finish(int sauceLines) && {
    const int rows = std::clamp(sauceLines, rowsDrawn_,
                                std::max(rowsDrawn_, std::min(sauceLines, maximumRows(columns_))));
    ensureRows(std::max(rows, 1));
    PictureReading reading;
    reading.picture.width = columns_;
    reading.picture.height = std::max(rows, 1);
    cells_.resize(static_cast<std::size_t>(reading.picture.height) * columns_);
    reading.picture.cells = std::move(cells_);
    reading.picture.iceColours = iceColours_;
    if (!exactColours_.empty()) {
        exactColours_.resize(reading.picture.cells.size());
        reading.picture.exactColours = std::move(exactColours_);
    }
    return reading;
}

int columnsOf(const std::optional<SauceRecord>& sauce) {
    if (sauce && sauce->dataType == static_cast<std::uint8_t>(SauceDataType::character) &&
        sauce->typeInfo1 > 0) {
        return std::min<int>(sauce->typeInfo1, kWidestPicture);
    }
    return kDefaultColumns;
}

int linesOf(const std::optional<SauceRecord>& sauce) {
    if (sauce && sauce->dataType == static_cast<std::uint8_t>(SauceDataType::character)) {
        return sauce->typeInfo2;
    }
    return 0;
}

}  // namespace

ReadResult readAnsi(ByteView file) {
    const SauceSplit split = splitSauce(file);
    AnsiScreen screen(columnsOf(split.sauce), split.sauce && split.sauce->iceColours);
    if (auto failure = screen.interpret(split.content)) {
        return *failure;
    }
    PictureReading reading = std::move(screen).finish(linesOf(split.sauce));
    reading.picture.sauce = split.sauce;
    return reading;
}

}  // namespace morrowg1::picture
