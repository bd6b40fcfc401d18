// The text page with its cursor and colour state, and the operations the
// intro draws with. Plain memory: whoever shows the page listens through
// PageListener, and range errors go to the ErrorStop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

#include "console/errors/ErrorStop.h"
#include "console/errors/ErrorTexts.h"
#include "console/page/PageLayout.h"
#include "console/page/PageListener.h"

namespace morrowg1::console {

class TextScreen {
  public:
    TextScreen(ErrorStop& errorStop, PageListener& listener);
    // A page that nobody is told about until listenWith.
    explicit TextScreen(ErrorStop& errorStop);
    TextScreen(const TextScreen&) = delete;
    TextScreen& operator=(const TextScreen&) = delete;

    // From now on the page tells this listener what it does: the display,
    // which is made once the page exists, since it shows the page.
    void listenWith(PageListener& listener) { listener_ = &listener; }

    // Takes over the display's cursor as found at start (clamped to the
    // page), with the rule for a cursor on row 25. Call before any operation.
    void adoptStartCursor(int row, int column);

    // The screen operations. Range errors stop the program with error 5,
    // reported at the caller's location.
    void placeCursor(std::int16_t row, std::int16_t column,
                     std::source_location caller = std::source_location::current());
    void setForeground(std::int16_t colour,
                       std::source_location caller = std::source_location::current());
    void printText(std::string_view text);
    void printLine(std::string_view text);
    void clearScreen();

    // Raw page writes: not screen operations, they move no cursor and
    // trigger no first use. Bytes at offset 4000 or beyond are dropped.
    void writePageBytes(std::size_t offset, std::span<const std::uint8_t> bytes);
    // Rows 2-25 up to rows 1-24, row 25 blank in the given attribute.
    void scrollWholePage(Attribute blankAttribute);
    // A row of code 32 in the current attribute.
    void blankRow(int row);

    const PageBytes& page() const { return page_; }
    ScreenCell cell(int row, int column) const { return cellAt(page_, cellIndex(row, column)); }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    Attribute currentAttribute() const { return currentAttribute_; }
    bool inUse() const { return inUse_; }
    // Set by the first operation that moves the cursor; only the program's
    // end shows it again.
    bool cursorHidden() const { return cursorHidden_; }
    bool scrollOnFirstUse() const { return scrollOnFirstUse_; }
    // The display's cursor row at start, before the row-25 rule.
    int startRow() const { return startRow_; }

  private:
    void beginOperation();
    void putCharacters(std::string_view text);
    void advanceLine();
    void scrollTextView();
    void fillCells(std::size_t firstCell, std::size_t count, ScreenCell value);
    void scrollRows(int topRow, int bottomRow, Attribute blankAttribute);

    ErrorStop& errorStop_;
    NoPageListener nobody_;
    PageListener* listener_;
    PageBytes page_{};
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    Attribute currentAttribute_ = 7;
    bool inUse_ = false;
    bool cursorHidden_ = false;
    bool scrollOnFirstUse_ = false;
    int startRow_ = 1;
};

}  // namespace morrowg1::console
