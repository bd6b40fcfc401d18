/*
 * Joins one page to the parts handed in: the display listens to the page, and each key poll goes
 * to the key source with that display. Both ends hand the display back and then throw, so control
 * never returns to their caller.
 */
#include "console/Console.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "console/errors/ErrorTexts.h"
#include "console/errors/ProgramExit.h"
#include "console/images/ScreenImage.h"
#include "console/report/ErrorReport.h"

namespace morrowg1::console {

class Console::Impl final {
  public:
    Impl(ConsoleParts parts, ErrorStop& errorStop)
        : errorStop_(errorStop),
          keys_(std::move(parts.keys)),
          pictures_(parts.pictures),
          errorReport_(std::move(parts.errorReport)),
          screen_(errorStop),
          display_(parts.makeDisplay(screen_)) {
        screen_.listenWith(*display_);
    }

    TextScreen& screen() { return screen_; }

    KeyString pollKey() {
        std::optional<KeyString> key = keys_->pollKey(*display_);
        // No value means the input has ended; an empty string only means no key and is returned.
        // endProgram throws, so the dereference below is reached only with a value.
        if (!key) {
            endProgram();
        }
        return *key;
    }

    void loadScreenImage(std::string_view fileName, std::source_location caller) {
        console::loadScreenImage(screen_, pictures_, errorStop_, fileName, caller);
    }

    [[noreturn]] void endProgram() {
        handBack();
        throw ProgramExit{kNormalExitStatus};
    }

    [[noreturn]] void stopWithError(int errorNumber, ErrorLocation where) {
        // Reported before the hand-back, since the report still uses the page and the display.
        errorReport_->report(errorReportLine(errorNumber, where), screen_, *display_);
        handBack();
        throw ProgramExit{kErrorExitStatus};
    }

  private:
    void handBack() {
        // The bottom row is blanked first so that the display's last frame includes it; a page
        // never used is left alone.
        if (screen_.inUse()) {
            screen_.blankRow(kPageRows);
        }
        display_->handBack();
    }

    ErrorStop& errorStop_;
    std::unique_ptr<KeySource> keys_;
    PictureSource& pictures_;
    std::unique_ptr<ReportDestination> errorReport_;
    TextScreen screen_;
    // Made once the page exists; goes before it.
    std::unique_ptr<Display> display_;
};

Console::Console(ConsoleParts parts) : impl_(std::make_unique<Impl>(std::move(parts), *this)) {}

Console::~Console() = default;

TextScreen& Console::screen() {
    return impl_->screen();
}

KeyString Console::pollKey() {
    return impl_->pollKey();
}

void Console::loadScreenImage(std::string_view fileName, std::source_location caller) {
    impl_->loadScreenImage(fileName, caller);
}

void Console::endProgram() {
    impl_->endProgram();
}

void Console::stopWithError(int errorNumber, ErrorLocation where) {
    impl_->stopWithError(errorNumber, where);
}

}  // namespace morrowg1::console
