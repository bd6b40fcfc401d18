/*
 * Holds the text page as character and attribute bytes, along with the cursor and current colours,
 * and tells a listener what changed. Printing, placing the cursor, setting the foreground and
 * clearing all pass through beginOperation, which does the one-time start-up work. Raw writes,
 * whole-page scrolls and row blanking skip that step and leave the cursor alone. Printed text
 * flows through putCharacters, and line ends go through advanceLine, which scrolls rows 1-24 when
 * the cursor is at their bottom.
 */
#include "console/page/TextScreen.h"

#include <algorithm>
#include <cstring>

namespace morrowg1::console {

namespace {

// Column 81 means that the row is full but the move to the next line has not happened yet.
constexpr int kPendingColumn = kPageColumns + 1;
constexpr int kHighestForeground = 31;

// Foregrounds 16-31 are colours 0-15 with blinking. Foreground 20 on background 1 gives 16 + 128 +
// 4 = 148.
Attribute attributeFor(int foreground, int background) {
    const int blinkBit = foreground >= 16 ? 128 : 0;
    return static_cast<Attribute>(background * 16 + blinkBit + foreground % 16);
}

}  // namespace

TextScreen::TextScreen(ErrorStop& errorStop, PageListener& listener)
    : errorStop_(errorStop), listener_(&listener) {
    // Fills the page without notifying the listener.
    fillCells(0, kCellCount, ScreenCell{kBlankCharacter, currentAttribute_});
}

TextScreen::TextScreen(ErrorStop& errorStop) : TextScreen(errorStop, nobody_) {}

void TextScreen::adoptStartCursor(int row, int column) {
    startRow_ = std::clamp(row, 1, kPageRows);
    cursorColumn_ = std::clamp(column, 1, kPageColumns);
    // A start on row 25 lies outside the scrolling rows, so the cursor goes to row 24 and the
    // scroll that makes room waits for the first operation.
    scrollOnFirstUse_ = startRow_ == kPageRows;
    cursorRow_ = scrollOnFirstUse_ ? kTextViewRows : startRow_;
}

void TextScreen::beginOperation() {
    if (inUse_) {
        return;
    }
    // Set before the listener is called, so a screen operation made from within firstUse does not
    // start this again.
    inUse_ = true;
    listener_->firstUse();
    if (scrollOnFirstUse_) {
        scrollTextView();
    }
}

void TextScreen::placeCursor(std::int16_t row, std::int16_t column, std::source_location caller) {
    // The range is checked before any start-up work, whereas setForeground does that work first.
    if (row < 1 || row > kPageRows || column < 1 || column > kPageColumns) {
        errorStop_.stopWithError(kIllegalFunctionCall, ErrorLocation::of(caller));
    }
    beginOperation();
    cursorHidden_ = true;
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TextScreen::setForeground(std::int16_t colour, std::source_location caller) {
    beginOperation();
    if (colour < 0 || colour > kHighestForeground) {
        errorStop_.stopWithError(kIllegalFunctionCall, ErrorLocation::of(caller));
    }
    foreground_ = colour;
    currentAttribute_ = attributeFor(foreground_, background_);
}

void TextScreen::printText(std::string_view text) {
    if (text.empty()) {
        return;
    }
    beginOperation();
    cursorHidden_ = true;
    const auto columnsLeft = static_cast<std::size_t>(kPendingColumn - cursorColumn_);
    // Text that does not fit in the rest of the row starts on a new one. From column 70 there is
    // room for 81 - 70 = 11 characters, so 12 move down whole. At column 1 a new line would not
    // help, and the text wraps instead.
    if (text.size() > columnsLeft && cursorColumn_ != 1) {
        advanceLine();
    }
    putCharacters(text);
    listener_->charactersPrinted(text.size());
}

void TextScreen::printLine(std::string_view text) {
    // Needed here as well because printText returns early on empty text, yet an empty line still
    // moves the cursor.
    beginOperation();
    cursorHidden_ = true;
    printText(text);
    // After exactly 80 characters from column 1 the cursor is pending at column 81, so this moves
    // down one line, not two.
    advanceLine();
}

// Writes the text a row's worth at a time; a move to the next line happens
// only when another character must be put after column 80.
void TextScreen::putCharacters(std::string_view text) {
    while (!text.empty()) {
        if (cursorColumn_ == kPendingColumn) {
            advanceLine();
        }
        const auto room = static_cast<std::size_t>(kPendingColumn - cursorColumn_);
        const auto run = text.substr(0, std::min(room, text.size()));
        const std::size_t first = cellOffset(cursorRow_, cursorColumn_);
        for (std::size_t i = 0; i < run.size(); ++i) {
            page_[first + i * kBytesPerCell] = static_cast<std::uint8_t>(run[i]);
            page_[first + i * kBytesPerCell + 1] = currentAttribute_;
        }
        listener_->bytesChanged(first, run.size() * kBytesPerCell);
        // May leave the cursor at column 81; the loop then wraps only if text remains.
        cursorColumn_ += static_cast<int>(run.size());
        text.remove_prefix(run.size());
    }
}

void TextScreen::advanceLine() {
    cursorColumn_ = 1;
    if (cursorRow_ < kTextViewRows) {
        ++cursorRow_;
        return;
    }
    // Row 25 lies outside the text view: a line end there lands on row 24.
    cursorRow_ = kTextViewRows;
    scrollTextView();
}

void TextScreen::scrollTextView() {
    scrollRows(1, kTextViewRows, currentAttribute_);
}

void TextScreen::clearScreen() {
    beginOperation();
    cursorHidden_ = true;
    fillCells(0, kCellCount, ScreenCell{kBlankCharacter, currentAttribute_});
    listener_->bytesChanged(0, kPageBytes);
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void TextScreen::writePageBytes(std::size_t offset, std::span<const std::uint8_t> bytes) {
    // An empty span may have no storage at all, and memcpy must not see it.
    if (offset >= kPageBytes || bytes.empty()) {
        return;
    }
    // Bytes past the page end are cut off. The offset test above keeps this subtraction from
    // wrapping around.
    const std::size_t count = std::min(bytes.size(), kPageBytes - offset);
    // Must come before the copy, while the page still holds the old bytes.
    listener_->bytesAboutToChange(count);
    std::memcpy(page_.data() + offset, bytes.data(), count);
    listener_->bytesChanged(offset, count);
}

void TextScreen::scrollWholePage(Attribute blankAttribute) {
    scrollRows(1, kPageRows, blankAttribute);
}

void TextScreen::blankRow(int row) {
    fillCells(cellIndex(row, 1), kPageColumns, ScreenCell{kBlankCharacter, currentAttribute_});
    listener_->bytesChanged(cellOffset(row, 1), kRowBytes);
}

// Does not notify the listener; callers report the change in their own way.
void TextScreen::fillCells(std::size_t firstCell, std::size_t count, ScreenCell value) {
    for (std::size_t i = firstCell; i < firstCell + count; ++i) {
        page_[i * kBytesPerCell] = value.character;
        page_[i * kBytesPerCell + 1] = value.attribute;
    }
}

void TextScreen::scrollRows(int topRow, int bottomRow, Attribute blankAttribute) {
    // Source and target overlap, which memmove allows and memcpy does not. For rows 1-24 it moves
    // 23 x 160 = 3680 bytes up by 160.
    std::memmove(page_.data() + cellOffset(topRow, 1), page_.data() + cellOffset(topRow + 1, 1),
                 static_cast<std::size_t>(bottomRow - topRow) * kRowBytes);
    fillCells(cellIndex(bottomRow, 1), kPageColumns, ScreenCell{kBlankCharacter, blankAttribute});
    // Reported after the bottom row is blanked, so the listener finds the page in its final state.
    listener_->rowsScrolled(topRow, bottomRow);
}

}  // namespace morrowg1::console
