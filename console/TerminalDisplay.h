// The page shown on the user's terminal: the presenter's frames at the
// pacing's speed, the cursor the terminal started with, and the hand-back.
#pragma once

#include <optional>

#include "console/Display.h"
#include "console/Pacing.h"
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
    std::optional<TimePoint> pollDeadline() override { return pacing_.pollDeadline(); }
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
    std::optional<CursorPlacement> visibleCursor() const;
    CursorPlacement pageCursor() const;

    Terminal& terminal_;
    Clock& clock_;
    TextScreen& screen_;
    Presenter presenter_;
    Pacing pacing_;
    Keyboard* keyboard_;
    std::optional<Keyboard> replies_;
    std::optional<CursorPlacement> reportCursor_;
    bool startCursorKnown_ = false;
    bool drewSomething_ = false;
};

}  // namespace morrowg1::console
