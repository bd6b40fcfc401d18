#include "console/Console.h"

#include <memory>
#include <optional>
#include <string>

#include "console/display/Display.h"
#include "console/display/NoDisplay.h"
#include "console/display/TerminalDisplay.h"
#include "console/errors/ErrorTexts.h"
#include "console/errors/ProgramExit.h"
#include "console/input/KeySource.h"
#include "console/input/RedirectedKeys.h"
#include "console/input/TerminalKeys.h"
#include "console/report/ErrorPrompt.h"
#include "console/report/ErrorReport.h"

namespace morrowg1::console {

namespace {

std::unique_ptr<KeySource> keySourceFor(const ConsoleSetup& setup) {
    if (setup.keysFromConsole && setup.devices != nullptr) {
        return setup.devices->makeKeys(setup.clock);
    }
    if (setup.keysFromConsole) {
        return std::make_unique<TerminalKeys>(setup.keyInput, setup.clock,
                                              setup.display != nullptr);
    }
    return std::make_unique<RedirectedKeys>(setup.keyInput);
}

std::unique_ptr<Display> displayFor(const ConsoleSetup& setup, TextScreen& screen,
                                    Keyboard* keyboard) {
    if (setup.devices != nullptr) {
        return setup.devices->makeDisplay(screen, setup.clock);
    }
    if (setup.display == nullptr) {
        return std::make_unique<NoDisplay>(setup.clock);
    }
    return std::make_unique<TerminalDisplay>(*setup.display, setup.clock, setup.capabilities,
                                             screen, keyboard);
}

}  // namespace

class Console::Impl final {
  public:
    Impl(const ConsoleSetup& setup, ErrorStop& errorStop)
        : setup_(setup),
          keys_(keySourceFor(setup)),
          display_(displayFor(setup, screen_, keys_->keyboard())),
          screen_(errorStop, *display_) {}

    TextScreen& screen() { return screen_; }

    KeyString pollKey() {
        std::optional<KeyString> key = keys_->pollKey(*display_);
        if (!key) {
            endProgram();
        }
        return *key;
    }

    [[noreturn]] void endProgram() {
        handBack();
        throw ProgramExit{kNormalExitStatus};
    }

    [[noreturn]] void stopWithError(int errorNumber, ErrorLocation where) {
        const std::string line = errorReportLine(errorNumber, where);
        if (setup_.outputIsConsole) {
            ErrorPrompt(screen_, *display_, keys_->typedKeys(), setup_.clock).report(line);
        } else {
            setup_.standardOutput.write("\r\n" + line + "\r\n");
        }
        handBack();
        throw ProgramExit{kErrorExitStatus};
    }

  private:
    void handBack() {
        if (screen_.inUse()) {
            screen_.blankRow(kPageRows);
        }
        display_->handBack();
    }

    ConsoleSetup setup_;
    std::unique_ptr<KeySource> keys_;
    // Made before the page it listens to, which it only keeps until then.
    std::unique_ptr<Display> display_;
    TextScreen screen_;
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
