// Turns the page into terminal output: keeps what the terminal is believed to
// show and emits only the cells that differ, as one string per frame. Pure:
// the caller writes the string.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>

#include "console/ColourMode.h"
#include "console/PageLayout.h"

namespace morrowg1::console {

struct CursorPlacement {
    int row = 1;     // 1-25
    int column = 1;  // 1-80
};

class Presenter {
public:
    explicit Presenter(ColourMode colourMode);

    // What the page tells (see PageListener).
    void bytesChanged(std::size_t firstByte, std::size_t byteCount);
    void rowsScrolled(int topRow, int bottomRow);
    // Forget what the terminal shows: the next frame repaints every cell.
    void invalidate();

    // True when the next frame would write something.
    bool hasWork() const;
    // Whether any cell of the page blinks, so the caller knows to tick.
    static bool anyCellBlinks(const PageBytes& page);

    // The bytes that bring the terminal from what it shows to the page, with
    // blinking cells in the given phase. While the program has not hidden the
    // cursor (showCursorAt set) the cursor is hidden during the frame and put
    // back there afterwards; otherwise it stays hidden. Empty when nothing
    // is to be done.
    std::string frame(const PageBytes& page, bool blinkVisible,
                      std::optional<CursorPlacement> showCursorAt);

    // The last frame before the terminal is handed back: blinking cells are
    // drawn with the terminal's own blink, so the screen left behind keeps
    // blinking where the terminal can.
    std::string finalFrame(const PageBytes& page);

    // Hands the terminal back: attributes reset, autowrap on, cursor shown at
    // the given place. Safe to send when nothing was ever drawn.
    static std::string handBack(CursorPlacement cursor);

private:
    struct Impl;
    // Filled in by the implementation.
};

}  // namespace morrowg1::console
