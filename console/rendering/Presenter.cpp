#include "console/rendering/Presenter.h"

#include <algorithm>

#include "console/page/Cp437.h"
#include "console/rendering/CursorMotion.h"
#include "console/rendering/SequenceWriting.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

namespace {

// Frames this long may reach the terminal in several reads and show half
// drawn, so they go inside synchronized-output marks; a shimmer step or a
// wipe's frame would only grow by the marks.
constexpr std::size_t kTearingFrameBytes = 1024;
// A longer stretch of cells already right is moved over: CUF costs 4 bytes
// at most, CUP 8.
constexpr std::size_t kLongestGapBytes = 4;

}  // namespace

Presenter::Presenter(TerminalCapabilities capabilities) : encoder_(capabilities) {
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
    encoder_.forget();
    anyFrameSent_ = false;
    cursorHidden_ = false;
    cursorShownAt_.reset();
}

void Presenter::adopt(TerminalCapabilities capabilities) {
    encoder_ = TerminalEncoder(capabilities);
}

bool Presenter::repaintsWholePage() const {
    return dirty_.all();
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

ShownCell Presenter::render(ScreenCell cell, BlinkRendering blinkRendering) {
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

    const bool synchronized =
        encoder_.capabilities().synchronizedOutput && cells.size() >= kTearingFrameBytes;
    std::string out;
    out.reserve(cells.size() + 64);
    if (synchronized) {
        out += sequence::kBeginSynchronizedUpdate;
    }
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
        encoder_.placeCursor(out, showCursorAt->row, showCursorAt->column, front_);
        out += sequence::kShowCursor;
        cursorHidden_ = false;
        cursorShownAt_ = showCursorAt;
    } else {
        cursorHiddenForGood_ = true;
    }
    if (synchronized) {
        out += sequence::kEndSynchronizedUpdate;
    }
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
        encoder_.forgetCursor();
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
        const std::size_t rowEnd = rowStart + kPageColumns;
        for (std::size_t index = rowStart; index < rowEnd; ++index) {
            if (!mayDiffer(index, lookAtDrawnCells)) {
                continue;
            }
            const ShownCell wanted = render(cellAt(page, index), blinkRendering);
            if (front_[index] == wanted) {
                continue;
            }
            const std::size_t count =
                runLength(page, index, rowEnd, wanted, blinkRendering, lookAtDrawnCells);
            encoder_.putCells(out, index, count, wanted, front_);
            std::fill_n(front_.begin() + static_cast<std::ptrdiff_t>(index), count, wanted);
            index += count - 1;
        }
    }
    dirty_.reset();
    dirtyRows_.reset();
}

bool Presenter::mayDiffer(std::size_t index, bool lookAtDrawnCells) const {
    return dirty_[index] || (lookAtDrawnCells && front_[index].known);
}

// The cells from `index` on that show the same as it, as one run; cells in
// the middle that show it already go along, since writing them again costs
// less than moving over them (always, where the run is one repeat), but a
// run does not end in them.
std::size_t Presenter::runLength(const PageBytes& page, std::size_t index, std::size_t rowEnd,
                                 const ShownCell& wanted, BlinkRendering blinkRendering,
                                 bool lookAtDrawnCells) const {
    const std::string_view glyph = glyphBytes(wanted.character, encoder_.capabilities());
    const bool gapsAreFree = encoder_.capabilities().repeats(glyph);
    const std::size_t glyphSize = glyph.size();
    std::size_t count = 1;
    for (std::size_t next = index + 1; next < rowEnd; ++next) {
        if (!mayDiffer(next, lookAtDrawnCells) ||
            render(cellAt(page, next), blinkRendering) != wanted) {
            break;
        }
        if (front_[next] != wanted) {
            count = next - index + 1;
        } else if (!gapsAreFree && (next - index - count + 1) * glyphSize > kLongestGapBytes) {
            break;
        }
    }
    return count;
}

}  // namespace morrowg1::console
