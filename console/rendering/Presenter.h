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

#include "console/page/PageLayout.h"
#include "console/rendering/ColourMode.h"

namespace morrowg1::console {

struct CursorPlacement {
    int row = 1;     // 1-25
    int column = 1;  // 1-80

    friend bool operator==(const CursorPlacement&, const CursorPlacement&) = default;
};

class Presenter {
  public:
    explicit Presenter(ColourMode colourMode);

    // What the page tells (see PageListener).
    void bytesChanged(std::size_t firstByte, std::size_t byteCount);
    void rowsScrolled(int topRow, int bottomRow);
    // Forget what the terminal shows: the next frame repaints every cell.
    void invalidate();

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
    // What one cell of the terminal shows, as far as the presenter knows.
    struct ShownCell {
        std::uint8_t character = kBlankCharacter;
        // Foreground in bits 0-3, background in bits 4-6, as in an Attribute.
        std::uint8_t colours = 0;
        bool terminalBlink = false;
        // False until the presenter has written the cell: until then it shows
        // whatever was on the terminal before, and it stays so unless the page
        // writes there.
        bool known = false;

        friend bool operator==(const ShownCell&, const ShownCell&) = default;
    };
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
    void appendCell(std::string& out, std::size_t index, const ShownCell& cell);
    void moveTo(std::string& out, std::size_t index);
    bool resendIsCheaper(std::size_t index) const;
    void appendRendition(std::string& out, const ShownCell& cell);
    void markDirty(std::size_t firstCell, std::size_t cellCount);

    ColourMode colourMode_;
    std::array<ShownCell, kCellCount> front_{};
    std::bitset<kCellCount> dirty_;
    std::bitset<kPageRows> dirtyRows_;
    std::vector<ScrolledRows> pendingScrolls_;
    // Blinking cells are redrawn when this changes.
    BlinkRendering lastBlinkRendering_ = BlinkRendering::Visible;
    // Where the next glyph written lands; absent when not known.
    std::optional<std::size_t> cursorCell_;
    // The rendition last sent (colours, plus 0x100 for blink); absent before
    // the first.
    std::optional<unsigned> lastRendition_;
    bool anyFrameSent_ = false;
    // What the program's frames asked of the cursor so far.
    bool cursorHidden_ = false;
    bool cursorHiddenForGood_ = false;
    std::optional<CursorPlacement> cursorShownAt_;
    std::string cellBytes_;
};

}  // namespace morrowg1::console
