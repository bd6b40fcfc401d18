// Turns the page into terminal output: keeps what the terminal is believed to
// show and emits only the cells that differ, as one string per frame. Pure:
// the caller writes the string.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/page/CursorPlacement.h"
#include "console/page/PageLayout.h"
#include "console/rendering/ShownCell.h"
#include "console/rendering/TerminalCapabilities.h"
#include "console/rendering/TerminalEncoder.h"

namespace morrowg1::console {

class Presenter {
  public:
    explicit Presenter(TerminalCapabilities capabilities);

    // What the page tells (see PageListener).
    void bytesChanged(std::size_t firstByte, std::size_t byteCount);
    void rowsScrolled(int topRow, int bottomRow);
    // Forget what the terminal shows: the next frame repaints every cell.
    void invalidate();
    // What the terminal showed it can do, learnt after the start; the pen
    // and the cursor are taken as unknown again.
    void adopt(TerminalCapabilities capabilities);
    // True while the next frame draws every cell of the page.
    bool repaintsWholePage() const;

    // True when the page changed or scrolled since the last frame. The frame
    // may still find every changed cell already shown; a blink phase change
    // is the caller's to know.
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
    // How blinking cells are drawn in a frame.
    enum class BlinkRendering { Visible, Hidden, TerminalBlink };
    struct ScrolledRows {
        int topRow;
        int bottomRow;
    };

    static ShownCell render(ScreenCell cell, BlinkRendering blinkRendering);
    std::string compose(const PageBytes& page, BlinkRendering blinkRendering,
                        std::optional<CursorPlacement> showCursorAt, bool hideCursorAlone);
    void appendScrolls(std::string& out);
    void appendChangedCells(std::string& out, const PageBytes& page, BlinkRendering blinkRendering);
    bool mayDiffer(std::size_t index, bool lookAtDrawnCells) const;
    std::size_t runLength(const PageBytes& page, std::size_t index, std::size_t rowEnd,
                          const ShownCell& wanted, BlinkRendering blinkRendering,
                          bool lookAtDrawnCells) const;
    void markDirty(std::size_t firstCell, std::size_t cellCount);

    TerminalEncoder encoder_;
    ShownPage front_{};
    std::bitset<kCellCount> dirty_;
    std::bitset<kPageRows> dirtyRows_;
    std::vector<ScrolledRows> pendingScrolls_;
    // Blinking cells are redrawn when this changes.
    BlinkRendering lastBlinkRendering_ = BlinkRendering::Visible;
    bool anyFrameSent_ = false;
    // What the program's frames asked of the cursor so far.
    bool cursorHidden_ = false;
    bool cursorHiddenForGood_ = false;
    std::optional<CursorPlacement> cursorShownAt_;
    std::string cellBytes_;
};

}  // namespace morrowg1::console
