// ANSI art as ANSI.SYS draws it: code page 437 text on a screen of 80 columns
// (or the width SAUCE gives) that wraps at its right edge and grows downwards,
// coloured and moved by the CSI sequences ANSI.SYS knows, plus the bright,
// 24-bit and 256-colour forms later editors write. Strings for the terminal
// (OSC, DCS and their kind) and sequences ANSI.SYS does not know are passed
// over, never drawn.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/picture/Formats.h"
#include "tools/picture/NearestColour.h"

namespace morrowg1::picture {

namespace {

constexpr int kDefaultColumns = 80;
constexpr int kTabWidth = 8;
constexpr std::size_t kMostParameters = 16;
constexpr int kLargestParameter = 65535;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kBackspace = 0x08;
// ESC then one of these opens a string that runs to the string terminator:
// DCS, SOS, OSC, PM, APC.
constexpr std::string_view kStringIntroducers = "PX]^_";
constexpr std::uint8_t kStringTerminatorFinal = '\\';
// No file's real content makes a reader do more erasing than this, and the
// canvas a file may ask for grows with the file: a claimed size alone
// (SAUCE, a far cursor move) buys neither time nor memory.
constexpr std::size_t kMostErasedCells = std::size_t{1} << 27;
constexpr std::size_t kCanvasCellsPerByte = 4096;
constexpr std::size_t kSmallestCanvasAllowance = std::size_t{1} << 20;
constexpr int kPcColours = 16;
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

// The most cells a file of this many bytes may draw on.
std::size_t canvasAllowance(std::size_t fileBytes) {
    return std::min(kMaximumCells,
                    std::max(kSmallestCanvasAllowance, fileBytes * kCanvasCellsPerByte));
}

struct Csi {
    std::vector<int> parameters;
    bool isPrivate = false;
    // SyncTERM's font selection (CSI 0;40 SP D) and the like: not the
    // command their final byte alone would be.
    bool hasIntermediate = false;
    std::uint8_t final = 0;

    int at(std::size_t index, int fallback) const {
        return index < parameters.size() ? parameters[index] : fallback;
    }
    // Cursor counts: a missing or zero count moves by one.
    int count() const { return std::max(1, at(0, 1)); }
};

// The colours that the next character is drawn in, as SGR sets them.
// SGR 1 and the bright colours of 90-97 are apart, as on a terminal: 30-37
// after 97 give the dark colours, after 1 the bright ones. SGR 5 and the
// bright backgrounds of 100-107 are apart too: one blinks, the other never.
struct Pen {
    int foreground = 7;  // PC colour bits, 0-7
    int background = 0;
    bool bold = false;
    bool brightForeground = false;
    bool blink = false;
    bool brightBackground = false;
    bool reverse = false;
    ExactColours exact;  // where a colour beyond the PC's 16 was asked for
};

class AnsiScreen {
  public:
    AnsiScreen(int columns, bool iceColours, std::size_t fileBytes)
        : columns_(columns),
          iceColours_(iceColours),
          maximumRows_(
              static_cast<int>(canvasAllowance(fileBytes) / static_cast<std::size_t>(columns))) {}

    std::optional<FormatFailure> interpret(ByteView text);
    PictureReading finish(int sauceLines) &&;

  private:
    std::size_t parseCsi(ByteView text, std::size_t start, Csi& csi) const;
    static std::size_t skipString(ByteView text, std::size_t start);
    void perform(const Csi& csi);
    void selectGraphicRendition(const Csi& csi);
    std::size_t selectExtendedColour(const Csi& csi, std::size_t at, bool foreground);
    void setRgbColour(bool foreground, console::Rgb colour);
    void setPcColour(bool foreground, console::ColourIndex colour);
    void put(std::uint8_t character);
    void erase(int fromRow, int fromColumn, int toRow, int toColumn);
    void eraseDisplay();
    void markBrightBackgrounds(std::size_t first, std::size_t last);
    std::optional<std::string> settleBrightBackgrounds(Picture& picture) const;
    void moveTo(int row, int column);
    void ensureRows(int rows);
    Attribute attribute() const;
    ExactColours exactColours() const;
    void keepExactColours(std::size_t first, std::size_t last);

    int columns_;
    bool iceColours_;
    int maximumRows_;
    std::vector<ScreenCell> cells_;
    int rowsAllocated_ = 0;
    int rowsDrawn_ = 0;
    int row_ = 0;
    int column_ = 0;
    int savedRow_ = 0;
    int savedColumn_ = 0;
    Pen pen_;
    bool tooTall_ = false;
    bool erasedTooMuch_ = false;
    std::size_t erasedCells_ = 0;
    // One for each cell once any cell has an exact colour.
    std::vector<ExactColours> exactColours_;
    // Without iCE colours bit 7 is blink; the cells where it stands for a
    // bright background instead are marked, to be settled once the whole
    // file is read.
    std::vector<bool> brightBackgroundCells_;
};

std::optional<FormatFailure> AnsiScreen::interpret(ByteView text) {
    for (std::size_t position = 0; position < text.size() && !tooTall_ && !erasedTooMuch_;
         ++position) {
        const std::uint8_t byte = text[position];
        if (byte == kEndOfFileByte) {
            break;
        }
        if (byte == kEscape) {
            const std::uint8_t next = position + 1 < text.size() ? text[position + 1] : 0;
            if (next == '[') {
                Csi csi;
                position = parseCsi(text, position + 2, csi);
                perform(csi);
            } else if (next != 0 &&
                       kStringIntroducers.find(static_cast<char>(next)) != std::string_view::npos) {
                position = skipString(text, position + 2);
            }
            continue;
        }
        switch (byte) {
            case kBell:  // ANSI.SYS rang the bell
                break;
            case kBackspace:
                column_ = std::max(0, column_ - 1);
                break;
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
        return FormatFailure{"the picture runs past row " + std::to_string(maximumRows_) +
                             ", more than a file of this size may draw"};
    }
    if (erasedTooMuch_) {
        return FormatFailure{"its erases cover more than " + std::to_string(kMostErasedCells) +
                             " cells in all"};
    }
    return std::nullopt;
}

// Returns the position of the string's last byte: the end of its terminator
// (ESC \ or, as xterm takes it, BEL), or of the text when it has none.
std::size_t AnsiScreen::skipString(ByteView text, std::size_t start) {
    for (std::size_t position = start; position < text.size(); ++position) {
        if (text[position] == kBell) {
            return position;
        }
        if (text[position] == kEscape && position + 1 < text.size() &&
            text[position + 1] == kStringTerminatorFinal) {
            return position + 1;
        }
    }
    return text.size() - 1;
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
        } else if (byte >= 0x20 && byte <= 0x2F) {
            csi.hasIntermediate = true;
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
    if (csi.hasIntermediate) {
        return;
    }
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
                eraseDisplay();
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
            pen_.brightForeground = false;
            pen_.exact.foreground = kPaletteColour;
        } else if (parameter == defaultForeground) {
            pen_.foreground = Pen{}.foreground;
            pen_.brightForeground = false;
            pen_.exact.foreground = kPaletteColour;
        } else if (parameter >= firstBackground && parameter < firstBackground + 8) {
            pen_.background = kPcOfAnsiBits[parameter - firstBackground];
            pen_.brightBackground = false;
            pen_.exact.background = kPaletteColour;
        } else if (parameter == defaultBackground) {
            pen_.background = Pen{}.background;
            pen_.brightBackground = false;
            pen_.exact.background = kPaletteColour;
        } else if (parameter >= firstBrightForeground && parameter < firstBrightForeground + 8) {
            pen_.foreground = kPcOfAnsiBits[parameter - firstBrightForeground];
            pen_.brightForeground = true;
            pen_.exact.foreground = kPaletteColour;
        } else if (parameter >= firstBrightBackground && parameter < firstBrightBackground + 8) {
            pen_.background = kPcOfAnsiBits[parameter - firstBrightBackground];
            pen_.brightBackground = true;
            pen_.exact.background = kPaletteColour;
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
    const console::ColourIndex nearest = nearestPcColour(colour, kPcColours);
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
        pen_.brightForeground = bright;
        pen_.bold = false;
    } else {
        pen_.background = colour & 0x07;
        pen_.brightBackground = bright;
    }
}

// Reverse swaps the colours, brightness and all, as terminals do; bit 3 of
// the background has no place in the attribute but bit 7.
Attribute AnsiScreen::attribute() const {
    int foreground = pen_.foreground | (pen_.bold || pen_.brightForeground ? 0x08 : 0);
    int background = pen_.background | (pen_.brightBackground ? 0x08 : 0);
    if (pen_.reverse) {
        std::swap(foreground, background);
    }
    const bool highBit = pen_.blink || (background & 0x08) != 0;
    return static_cast<Attribute>(foreground | ((background & 0x07) << 4) |
                                  (highBit ? kHighBit : 0));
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
    row_ = std::clamp(row, 0, maximumRows_);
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
    if (row_ >= maximumRows_) {
        tooTall_ = true;
        return;
    }
    ensureRows(row_ + 1);
    const std::size_t index = static_cast<std::size_t>(row_) * columns_ + column_;
    cells_[index] = {character, attribute()};
    markBrightBackgrounds(index, index + 1);
    keepExactColours(index, index + 1);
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
    const auto first = static_cast<std::size_t>(fromRow) * columns_ + fromColumn;
    const auto last = static_cast<std::size_t>(toRow) * columns_ + toColumn + 1;
    erasedCells_ += last - first;
    if (erasedCells_ > kMostErasedCells) {
        erasedTooMuch_ = true;
        return;
    }
    const ScreenCell blank{console::kBlankCharacter, attribute()};
    std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(first),
              cells_.begin() + static_cast<std::ptrdiff_t>(last), blank);
    markBrightBackgrounds(first, last);
    keepExactColours(first, last);
}

// Without iCE colours bit 7 is blink where the pen blinks, and a bright
// background where it does not; only the second needs remembering.
void AnsiScreen::markBrightBackgrounds(std::size_t first, std::size_t last) {
    if (iceColours_) {
        return;
    }
    const bool bright = !pen_.blink && (attribute() & kHighBit) != 0;
    if (!bright && brightBackgroundCells_.size() <= first) {
        return;
    }
    if (brightBackgroundCells_.size() < last) {
        brightBackgroundCells_.resize(cells_.size());
    }
    std::fill(brightBackgroundCells_.begin() + static_cast<std::ptrdiff_t>(first),
              brightBackgroundCells_.begin() + static_cast<std::ptrdiff_t>(last), bright);
}

// Bright backgrounds drawn without iCE colours: the picture takes iCE
// colours where nothing in it blinks; where something does, bit 7 must stay
// blink, and the bright backgrounds become their dark counterparts, as a PC
// with blink on showed them.
std::optional<std::string> AnsiScreen::settleBrightBackgrounds(Picture& picture) const {
    if (iceColours_ || std::find(brightBackgroundCells_.begin(), brightBackgroundCells_.end(),
                                 true) == brightBackgroundCells_.end()) {
        return std::nullopt;
    }
    const auto isMarked = [&](std::size_t index) {
        return index < brightBackgroundCells_.size() && brightBackgroundCells_[index];
    };
    bool blinks = false;
    for (std::size_t index = 0; index < picture.cells.size() && !blinks; ++index) {
        blinks = (picture.cells[index].attribute & kHighBit) != 0 && !isMarked(index);
    }
    if (!blinks) {
        picture.iceColours = true;
        return std::nullopt;
    }
    for (std::size_t index = 0; index < brightBackgroundCells_.size(); ++index) {
        if (brightBackgroundCells_[index]) {
            picture.cells[index].attribute &= static_cast<Attribute>(~kHighBit);
        }
    }
    return "blinking cells and bright backgrounds without iCE colours: the bright backgrounds "
           "became their dark counterparts";
}

// What was drawn before is gone, and the picture is as tall as what is drawn
// after, as ansilove has it: an erased screen is not a part of the piece.
void AnsiScreen::eraseDisplay() {
    cells_ = {};
    brightBackgroundCells_ = {};
    exactColours_ = {};
    rowsAllocated_ = 0;
    rowsDrawn_ = 0;
    moveTo(0, 0);  // as ANSI.SYS does
}

// SAUCE's height pads the picture with blank rows, as far as a file of this
// size may ask for.
PictureReading AnsiScreen::finish(int sauceLines) && {
    const int rows = std::max({rowsDrawn_, std::min(sauceLines, maximumRows_), 1});
    ensureRows(rows);
    PictureReading reading;
    reading.picture.width = columns_;
    reading.picture.height = rows;
    cells_.resize(static_cast<std::size_t>(rows) * columns_);
    reading.picture.cells = std::move(cells_);
    reading.picture.iceColours = iceColours_;
    if (sauceLines > rows) {
        reading.warnings.push_back("SAUCE gives " + std::to_string(sauceLines) +
                                   " lines, more than a file of this size may draw; the picture "
                                   "has the " +
                                   std::to_string(rows) + " it draws");
    }
    if (auto settled = settleBrightBackgrounds(reading.picture)) {
        reading.warnings.push_back(*settled);
    }
    if (!exactColours_.empty()) {
        exactColours_.resize(reading.picture.cells.size());
        reading.picture.exactColours = std::move(exactColours_);
    }
    return reading;
}

int sauceColumns(const std::optional<SauceRecord>& sauce) {
    if (sauce && sauce->dataType == static_cast<std::uint8_t>(SauceDataType::character) &&
        sauce->typeInfo1 > 0) {
        return sauce->typeInfo1;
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
    const int columns = sauceColumns(split.sauce);
    AnsiScreen screen(std::min(columns, kWidestAnsi), split.sauce && split.sauce->iceColours,
                      file.size());
    if (auto failure = screen.interpret(split.content)) {
        return *failure;
    }
    PictureReading reading = std::move(screen).finish(linesOf(split.sauce));
    if (columns > kWidestAnsi) {
        reading.warnings.push_back("SAUCE gives " + std::to_string(columns) +
                                   " columns; the picture is read " + std::to_string(kWidestAnsi) +
                                   " wide, the most this tool takes");
    }
    reading.picture.sauce = split.sauce;
    return reading;
}

}  // namespace morrowg1::picture
