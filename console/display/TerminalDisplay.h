// The page shown on the user's terminal: the presenter's frames at the
// pacing's speed, in the window's top-left corner or, in a window too
// small, a notice instead; the cursor the terminal started with, and the
// hand-back. A poll waits for the next frame only while something shown
// changes: the page or the cursor; on a page that stays still it waits for
// the next blink phase, or for a key.
#pragma once

#include <optional>

#include "console/display/Display.h"
#include "console/display/Pacing.h"
#include "console/display/TerminalProbe.h"
#include "console/display/WindowFit.h"
#include "console/interfaces/ByteStreams.h"
#include "console/keys/Keyboard.h"
#include "console/page/TextScreen.h"
#include "console/rendering/Presenter.h"
#include "console/rendering/TerminalCapabilities.h"

namespace morrowg1::console {

class TerminalDisplay final : public Display {
  public:
    // The terminal answers its queries with the typed keys when keys come
    // from it: then keyboard is their queue. With none, the answers are read
    // from the terminal here. The screen is only kept, not used, until its
    // first operation.
    TerminalDisplay(Terminal& terminal, Clock& clock, const TerminalCapabilities& capabilities,
                    TextScreen& screen, Keyboard* keyboard);

    void present() override;
    std::optional<TimePoint> pollDeadline() override;
    void pollEnded() override { pacing_.pollEnded(); }
    void pauseUntil(TimePoint until) override;
    void learnStartCursor() override;
    void showCursorAt(CursorPlacement cursor) override { reportCursor_ = cursor; }
    void handBack() override;

    // PageListener
    void firstUse() override { learnStartCursor(); }
    void bytesAboutToChange(std::size_t byteCount) override;
    void bytesChanged(std::size_t firstByte, std::size_t byteCount) override;
    void rowsScrolled(int topRow, int bottomRow) override;
    void charactersPrinted(std::size_t count) override;

  private:
    void takeWindowChanges();
    // Sends a batch of the probe's queries and hears the answers until its
    // DA1 answer or the time-out; keys typed meanwhile stay keys.
    void ask(const std::string& queries, int cursorReports);
    // Before the first frame that draws over the probe's row.
    void probeBeforeFirstDrawing(int probeRow);
    std::optional<CursorPlacement> visibleCursor() const;
    CursorPlacement pageCursor() const;

    Terminal& terminal_;
    Clock& clock_;
    TextScreen& screen_;
    TerminalProbe probe_;
    Presenter presenter_;
    Pacing pacing_;
    WindowFit window_;
    Keyboard* keyboard_;
    std::optional<Keyboard> replies_;
    std::optional<CursorPlacement> reportCursor_;
    // The cursor the last frame was asked to show; unset before the first.
    std::optional<std::optional<CursorPlacement>> cursorInLastFrame_;
    // Polls in a row that found nothing shown changed since the frame before.
    int stillPolls_ = 0;
    bool windowKnown_ = false;
    bool startCursorKnown_ = false;
    bool drewSomething_ = false;
};

}  // namespace morrowg1::console
