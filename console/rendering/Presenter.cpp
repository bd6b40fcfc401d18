#include "console/rendering/Presenter.h"

#include <algorithm>
#include <charconv>

#include "console/page/Cp437.h"
#include "console/page/Palette.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

namespace {

// CUP to row 25 column 80 is 8 bytes; a re-sent run must be shorter.
constexpr std::size_t kLongestResend = 4;
constexpr unsigned kBlinkRenditionBit = 0x100;

void appendNumber(std::string& out, unsigned number) {
    char digits[4];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, result.ptr);
}

void appendCursorPosition(std::string& out, int row, int column) {
    out += sequence::kControlSequenceIntroducer;
    appendNumber(out, static_cast<unsigned>(row));
    if (column != 1) {
        out += ';';
        appendNumber(out, static_cast<unsigned>(column));
    }
    out += sequence::kCursorPositionFinal;
}

std::size_t cursorPositionLength(std::size_t index) {
    const std::size_t row = index / kPageColumns + 1;
    const std::size_t column = index % kPageColumns + 1;
    const auto digits = [](std::size_t number) { return number < 10 ? 1U : 2U; };
    return 3 + digits(row) + (column == 1 ? 0 : 1 + digits(column));
}

void appendRgb(std::string& out, std::string_view introducer, Rgb colour) {
    out += ';';
    out += introducer;
    appendNumber(out, colour.red);
    out += ';';
    appendNumber(out, colour.green);
    out += ';';
    appendNumber(out, colour.blue);
}

void appendStandardColours(std::string& out, ColourIndex foreground, ColourIndex background) {
    const unsigned ansiForeground = ansiColourOf(foreground);
    out += ';';
    appendNumber(out, ansiForeground < 8 ? sequence::kSgrForeground + ansiForeground
                                         : sequence::kSgrBrightForeground + ansiForeground - 8);
    out += ';';
    appendNumber(out, sequence::kSgrBackground + ansiColourOf(background));
}

}  // namespace

Presenter::Presenter(ColourMode colourMode) : colourMode_(colourMode) {
    pendingScrolls_.reserve(kPageRows);
}

// ---- What the page tells -------------------------------------------------

void Presenter::bytesChanged(std::size_t firstByte, std::size_t byteCount) {
    if (byteCount == 0 || firstByte >= kPageBytes) {
        return;
    }
    const std::size_t lastByte = std::min(firstByte + byteCount, kPageBytes) - 1;
    const std::size_t firstCell = firstByte / kBytesPerCell;
    markDirty(firstCell, lastByte / kBytesPerCell - firstCell + 1);
}

void Presenter::markDirty(std::size_t firstCell, std::size_t cellCount) {
    for (std::size_t index = firstCell; index < firstCell + cellCount; ++index) {
        dirty_.set(index);
    }
    const std::size_t lastCell = firstCell + cellCount - 1;
    for (std::size_t row = firstCell / kPageColumns; row <= lastCell / kPageColumns; ++row) {
        dirtyRows_.set(row);
    }
}

// The terminal will scroll the same rows at the start of the next frame, so
// what it is believed to show, unknown cells included, moves up now.
void Presenter::rowsScrolled(int topRow, int bottomRow) {
    topRow = std::clamp(topRow, 1, kPageRows);
    bottomRow = std::clamp(bottomRow, 1, kPageRows);
    if (topRow < bottomRow) {
        pendingScrolls_.push_back(ScrolledRows{topRow, bottomRow});
        for (int row = topRow; row < bottomRow; ++row) {
            const std::size_t to = cellIndex(row, 1);
            const std::size_t from = cellIndex(row + 1, 1);
            std::copy_n(front_.begin() + static_cast<std::ptrdiff_t>(from), kPageColumns,
                        front_.begin() + static_cast<std::ptrdiff_t>(to));
            for (std::size_t column = 0; column < kPageColumns; ++column) {
                dirty_[to + column] = dirty_[from + column];
            }
            dirtyRows_[static_cast<std::size_t>(row - 1)] =
                dirtyRows_[static_cast<std::size_t>(row)];
        }
    }
    // The line feed blanks the new bottom row in whatever colour the pen has.
    const std::size_t bottom = cellIndex(bottomRow, 1);
    std::fill_n(front_.begin() + static_cast<std::ptrdiff_t>(bottom), kPageColumns, ShownCell{});
    markDirty(bottom, kPageColumns);
}

// Whatever happened to the terminal meanwhile may have shown the cursor and
// turned autowrap back on, so those are sent again too.
void Presenter::invalidate() {
    front_.fill(ShownCell{});
    markDirty(0, kCellCount);
    pendingScrolls_.clear();
    cursorCell_.reset();
    lastRendition_.reset();
    anyFrameSent_ = false;
    cursorHidden_ = false;
    cursorShownAt_.reset();
}

bool Presenter::hasWork() const {
    return dirtyRows_.any() || !pendingScrolls_.empty();
}

bool Presenter::anyCellBlinks(const PageBytes& page) {
    for (std::size_t index = 0; index < kCellCount; ++index) {
        if (blinks(cellAt(page, index).attribute)) {
            return true;
        }
    }
    return false;
}

// ---- Frames --------------------------------------------------------------

std::string Presenter::frame(const PageBytes& page, bool blinkVisible,
                             std::optional<CursorPlacement> showCursorAt) {
    return compose(page, blinkVisible ? BlinkRendering::Visible : BlinkRendering::Hidden,
                   showCursorAt, true);
}

std::string Presenter::finalFrame(const PageBytes& page) {
    return compose(page, BlinkRendering::TerminalBlink, std::nullopt, false);
}

std::string Presenter::handBack(CursorPlacement cursor) {
    std::string out;
    appendCursorPosition(out, cursor.row, cursor.column);
    out += sequence::kHandBackModes;
    return out;
}

Presenter::ShownCell Presenter::render(ScreenCell cell, BlinkRendering blinkRendering) {
    const bool blinking = blinks(cell.attribute);
    ShownCell shown;
    shown.character =
        blinking && blinkRendering == BlinkRendering::Hidden ? kBlankCharacter : cell.character;
    shown.colours = static_cast<std::uint8_t>(cell.attribute & 0x7F);
    shown.terminalBlink = blinking && blinkRendering == BlinkRendering::TerminalBlink;
    shown.known = true;
    return shown;
}

std::string Presenter::compose(const PageBytes& page, BlinkRendering blinkRendering,
                               std::optional<CursorPlacement> showCursorAt, bool hideCursorAlone) {
    if (cursorHiddenForGood_) {
        showCursorAt.reset();
    }
    // Reused from frame to frame, so a frame costs one allocation at most.
    std::string& cells = cellBytes_;
    cells.clear();
    appendScrolls(cells);
    appendChangedCells(cells, page, blinkRendering);

    const bool cursorMoves = showCursorAt && cursorShownAt_ && *cursorShownAt_ != *showCursorAt;
    const bool hideNeeded = !showCursorAt && !cursorHidden_ && hideCursorAlone;
    if (cells.empty() && !cursorMoves && !hideNeeded) {
        return {};
    }

    std::string out;
    out.reserve(cells.size() + 64);
    out += sequence::kBeginSynchronizedUpdate;
    if (!anyFrameSent_) {
        out += sequence::kAutowrapOff;
        anyFrameSent_ = true;
    }
    if (!cursorHidden_) {
        out += sequence::kHideCursor;
        cursorHidden_ = true;
    }
    out += cells;
    if (showCursorAt) {
        appendCursorPosition(out, showCursorAt->row, showCursorAt->column);
        out += sequence::kShowCursor;
        cursorHidden_ = false;
        cursorShownAt_ = showCursorAt;
        cursorCell_.reset();
    } else {
        cursorHiddenForGood_ = true;
    }
    out += sequence::kEndSynchronizedUpdate;
    return out;
}

void Presenter::appendScrolls(std::string& out) {
    for (const ScrolledRows& scroll : pendingScrolls_) {
        out += sequence::kControlSequenceIntroducer;
        appendNumber(out, static_cast<unsigned>(scroll.topRow));
        out += ';';
        appendNumber(out, static_cast<unsigned>(scroll.bottomRow));
        out += sequence::kSetScrollRegionFinal;
        appendCursorPosition(out, scroll.bottomRow, 1);
        out += sequence::kLineFeed;
        out += sequence::kResetScrollRegion;
    }
    if (!pendingScrolls_.empty()) {
        // DECSTBM homes the cursor.
        cursorCell_.reset();
        pendingScrolls_.clear();
    }
}

// Dirty cells are the only ones that can differ, unless the way blinking
// cells are drawn changed: then every cell already drawn is looked at too.
void Presenter::appendChangedCells(std::string& out, const PageBytes& page,
                                   BlinkRendering blinkRendering) {
    const bool lookAtDrawnCells = blinkRendering != lastBlinkRendering_;
    lastBlinkRendering_ = blinkRendering;
    for (std::size_t row = 0; row < static_cast<std::size_t>(kPageRows); ++row) {
        if (!dirtyRows_[row] && !lookAtDrawnCells) {
            continue;
        }
        const std::size_t rowStart = row * kPageColumns;
        for (std::size_t index = rowStart; index < rowStart + kPageColumns; ++index) {
            if (!dirty_[index] && !(lookAtDrawnCells && front_[index].known)) {
                continue;
            }
            const ShownCell wanted = render(cellAt(page, index), blinkRendering);
            if (front_[index] != wanted) {
                appendCell(out, index, wanted);
            }
        }
    }
    dirty_.reset();
    dirtyRows_.reset();
}

void Presenter::appendCell(std::string& out, std::size_t index, const ShownCell& cell) {
    moveTo(out, index);
    appendRendition(out, cell);
    out += cp437ToUtf8(cell.character);
    front_[index] = cell;
    // With autowrap off the cursor sticks at column 80.
    const bool lastColumn = index % kPageColumns == kPageColumns - 1;
    cursorCell_ = lastColumn ? std::nullopt : std::optional<std::size_t>(index + 1);
}

void Presenter::moveTo(std::string& out, std::size_t index) {
    if (cursorCell_ == index) {
        return;
    }
    if (resendIsCheaper(index)) {
        for (std::size_t cell = *cursorCell_; cell < index; ++cell) {
            out += cp437ToUtf8(front_[cell].character);
        }
        return;
    }
    appendCursorPosition(out, static_cast<int>(index / kPageColumns) + 1,
                         static_cast<int>(index % kPageColumns) + 1);
}

// A short gap of cells already showing the right thing in the current
// rendition can be written again instead of moving over it.
bool Presenter::resendIsCheaper(std::size_t index) const {
    if (!cursorCell_ || !lastRendition_ || *cursorCell_ > index ||
        index - *cursorCell_ > kLongestResend ||
        *cursorCell_ / kPageColumns != index / kPageColumns) {
        return false;
    }
    std::size_t bytes = 0;
    for (std::size_t cell = *cursorCell_; cell < index; ++cell) {
        const ShownCell& shown = front_[cell];
        const unsigned rendition = shown.colours | (shown.terminalBlink ? kBlinkRenditionBit : 0);
        if (!shown.known || rendition != *lastRendition_) {
            return false;
        }
        bytes += cp437ToUtf8(shown.character).size();
    }
    return bytes < cursorPositionLength(index);
}

// Sent whole, starting from SGR 0, so no attribute of the shell's or of an
// earlier cell survives into this one.
void Presenter::appendRendition(std::string& out, const ShownCell& cell) {
    const unsigned rendition = cell.colours | (cell.terminalBlink ? kBlinkRenditionBit : 0);
    if (lastRendition_ == rendition) {
        return;
    }
    lastRendition_ = rendition;
    const ColourIndex foreground = foregroundOf(cell.colours);
    const ColourIndex background = backgroundOf(cell.colours);
    out += sequence::kControlSequenceIntroducer;
    appendNumber(out, sequence::kSgrReset);
    if (colourMode_ == ColourMode::TrueColour) {
        appendRgb(out, sequence::kSgrDirectForeground, paletteRgb(foreground));
        appendRgb(out, sequence::kSgrDirectBackground, paletteRgb(background));
    } else {
        appendStandardColours(out, foreground, background);
    }
    if (cell.terminalBlink) {
        out += ';';
        appendNumber(out, sequence::kSgrBlink);
    }
    out += sequence::kSelectGraphicRenditionFinal;
}

}  // namespace morrowg1::console
