#include "console/Console.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "console/Pacing.h"
#include "console/errors/ErrorReport.h"
#include "console/errors/ErrorTexts.h"
#include "console/errors/ProgramExit.h"
#include "console/keys/Keyboard.h"
#include "console/rendering/Presenter.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

namespace {

using std::chrono::milliseconds;

// A terminal answers the cursor-position query at once; one that does not
// answer in this time never will.
constexpr Duration kCursorQueryTimeout = std::chrono::duration_cast<Duration>(milliseconds(200));
// The pause before keys already waiting are discarded at the error prompt.
constexpr Duration kErrorPromptPause = std::chrono::duration_cast<Duration>(milliseconds(250));

constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

}  // namespace

class Console::Impl final : public PageListener {
  public:
    Impl(const ConsoleSetup& setup, ErrorStop& errorStop)
        : setup_(setup),
          screen_(errorStop, *this),
          keyboard_(setup.keyInput, setup.clock),
          pacing_(setup.clock) {
        if (setup_.display != nullptr) {
            presenter_.emplace(setup_.colourMode);
            if (!setup_.keysFromConsole) {
                replies_.emplace(*setup_.display, setup_.clock);
            }
        }
    }

    TextScreen& screen() { return screen_; }

    KeyString pollKey() {
        if (!setup_.keysFromConsole) {
            return pollStream();
        }
        if (!keyboard_.hasKey()) {
            waitForKeys();
        }
        if (keyboard_.ended() && !keyboard_.hasKey()) {
            endProgram();
        }
        present();
        return keyboard_.hasKey() ? keyboard_.takeKey() : KeyString{};
    }

    [[noreturn]] void endProgram() {
        handBack(std::nullopt);
        throw ProgramExit{kNormalExitStatus};
    }

    [[noreturn]] void stopWithError(int errorNumber, ErrorLocation where) {
        const std::string line = errorReportLine(errorNumber, where);
        std::optional<CursorPlacement> cursorAfterReport;
        if (setup_.outputIsConsole) {
            cursorAfterReport = reportOnConsole(line);
        } else {
            setup_.standardOutput.write("\r\n" + line + "\r\n");
        }
        handBack(cursorAfterReport);
        throw ProgramExit{kErrorExitStatus};
    }

    // PageListener
    void firstUse() override { ensureStartCursor(); }

    // A picture replaces whatever the drawing before it left, which showed on
    // the PC until then: a wipe's last cells reach the terminal first. The
    // error report's single characters need no such care.
    void bytesAboutToChange(std::size_t byteCount) override {
        if (presenter_ && byteCount > kRowBytes) {
            pacing_.catchUp([this] { present(); });
            present();
        }
    }

    void bytesChanged(std::size_t firstByte, std::size_t byteCount) override {
        if (presenter_) {
            presenter_->bytesChanged(firstByte, byteCount);
        }
    }

    void rowsScrolled(int topRow, int bottomRow) override {
        if (presenter_) {
            presenter_->rowsScrolled(topRow, bottomRow);
        }
    }

    void charactersPrinted(std::size_t count) override {
        if (presenter_) {
            pacing_.cellsPrinted(count, [this] { present(); });
        }
    }

  private:
    // Keys from a file or pipe: one byte per poll; its end ends the program.
    KeyString pollStream() {
        present();
        std::uint8_t byte = 0;
        const auto deadline = presenter_ ? std::optional(pacing_.pollDeadline()) : std::nullopt;
        const ReadResult result = setup_.keyInput.read(std::span(&byte, 1), deadline);
        pacing_.pollEnded();
        if (result.outcome == ReadOutcome::Ended) {
            endProgram();
        }
        return result.outcome == ReadOutcome::Bytes ? characterKey(byte) : KeyString{};
    }

    // With a display, a poll that finds nothing sleeps until a key arrives or
    // the next frame is due; without one it only takes what is there.
    void waitForKeys() {
        TimePoint deadline = setup_.clock.now();
        if (presenter_) {
            deadline = pacing_.pollDeadline();
            if (const auto settle = keyboard_.settleDeadline()) {
                deadline = std::min(deadline, *settle);
            }
        }
        keyboard_.pump(deadline);
        keyboard_.settle();
        pacing_.pollEnded();
    }

    void present() {
        if (!presenter_) {
            return;
        }
        ensureStartCursor();
        if (setup_.display->takeRepaintRequest()) {
            presenter_->invalidate();
        }
        const std::string bytes =
            presenter_->frame(screen_.page(), pacing_.blinkVisible(), visibleCursor());
        if (!bytes.empty()) {
            setup_.display->write(bytes);
            drewSomething_ = true;
        }
        pacing_.framePresented();
    }

    // The cursor stays visible until the first operation that moves it.
    std::optional<CursorPlacement> visibleCursor() const {
        if (screen_.cursorHidden()) {
            return std::nullopt;
        }
        if (reportCursor_) {
            return reportCursor_;
        }
        const int row = screen_.inUse() ? screen_.cursorRow() : screen_.startRow();
        return CursorPlacement{row, std::min(screen_.cursorColumn(), kPageColumns)};
    }

    // The start cursor is read from the terminal only when first needed, so
    // a run that ends before drawing anything sends the terminal nothing.
    void ensureStartCursor() {
        if (startCursorKnown_) {
            return;
        }
        startCursorKnown_ = true;
        if (setup_.display == nullptr) {
            return;
        }
        Keyboard& replies = replies_ ? *replies_ : keyboard_;
        replies.expectCursorReport();
        setup_.display->write(sequence::kCursorPositionQuery);
        const TimePoint deadline = setup_.clock.now() + kCursorQueryTimeout;
        while (setup_.clock.now() < deadline && !replies.ended()) {
            replies.pump(deadline);
            if (const auto report = replies.takeCursorReport()) {
                screen_.adoptStartCursor(report->row, report->column);
                break;
            }
        }
        if (replies_) {
            // Typing on the terminal is not input when keys come from a file.
            replies_->discardWaiting();
        }
    }

    CursorPlacement reportOnConsole(const std::string& line) {
        ensureStartCursor();
        ReportWriter writer(screen_, screen_.inUse() ? screen_.cursorRow() : screen_.startRow());
        const auto show = [&] {
            reportCursor_ = CursorPlacement{writer.row(), std::min(writer.column(), kPageColumns)};
            present();
        };
        writer.lineEnd();
        writer.text(line);
        writer.lineEnd();
        show();
        if (setup_.keysFromConsole) {
            writer.lineEnd();
            writer.text(kHitAnyKey);
            show();
            pauseBriefly();
            keyboard_.discardWaiting();
            waitForOneKey();
            writer.lineEnd();
            show();
        }
        return *reportCursor_;
    }

    void pauseBriefly() {
        const TimePoint until = setup_.clock.now() + kErrorPromptPause;
        if (presenter_) {
            pacing_.sleepPresenting(until, [this] { present(); });
        } else {
            setup_.clock.sleepUntil(until);
        }
    }

    void waitForOneKey() {
        while (!keyboard_.hasKey() && !keyboard_.ended()) {
            waitForKeysBlocking();
            present();
        }
        if (keyboard_.hasKey()) {
            keyboard_.takeKey();
        }
    }

    // Like a poll, but without a display there is nothing to show, so it may
    // wait for the key as long as it takes.
    void waitForKeysBlocking() {
        if (presenter_) {
            waitForKeys();
            return;
        }
        keyboard_.pump(keyboard_.settleDeadline());
        keyboard_.settle();
    }

    void handBack(std::optional<CursorPlacement> cursorAfterReport) {
        if (screen_.inUse()) {
            screen_.blankRow(kPageRows);
        }
        if (!presenter_ || (!screen_.inUse() && !drewSomething_)) {
            return;
        }
        const CursorPlacement cursor = cursorAfterReport.value_or(
            screen_.inUse() ? CursorPlacement{screen_.cursorRow(),
                                              std::min(screen_.cursorColumn(), kPageColumns)}
                            : *visibleCursor());
        setup_.display->write(presenter_->finalFrame(screen_.page()) + Presenter::handBack(cursor));
    }

    ConsoleSetup setup_;
    TextScreen screen_;
    Keyboard keyboard_;
    std::optional<Keyboard> replies_;
    std::optional<Presenter> presenter_;
    Pacing pacing_;
    std::optional<CursorPlacement> reportCursor_;
    bool startCursorKnown_ = false;
    bool drewSomething_ = false;
};

Console::Console(const ConsoleSetup& setup) : impl_(std::make_unique<Impl>(setup, *this)) {}

Console::~Console() = default;

TextScreen& Console::screen() {
    return impl_->screen();
}

KeyString Console::pollKey() {
    return impl_->pollKey();
}

void Console::endProgram() {
    impl_->endProgram();
}

void Console::stopWithError(int errorNumber, ErrorLocation where) {
    impl_->stopWithError(errorNumber, where);
}

}  // namespace morrowg1::console
