// The emulated terminal at the master side of a PtyRun.
#pragma once

#include <string>
#include <string_view>

#include "tests/e2e/PtyRun.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::e2e {

class EmulatedScreen final : public TerminalEndpoint {
  public:
    explicit EmulatedScreen(int rows = kTerminalRows, int columns = kTerminalColumns)
        : terminal_(rows, columns) {}

    void feed(std::string_view bytes) override { terminal_.feed(bytes); }
    // The run holds synchronized updates back until their end (PtyRun), so
    // this terminal says it has them, where libvterm alone says not.
    std::string takeAnswers() override {
        std::string answers = terminal_.takeAnswer();
        constexpr std::string_view kUnsupported = "\x1b[?2026;0$y";
        if (const std::size_t at = answers.find(kUnsupported); at != std::string::npos) {
            answers.replace(at, kUnsupported.size(), "\x1b[?2026;2$y");
        }
        return answers;
    }
    const console::VirtualTerminal& terminal() const { return terminal_; }
    void resize(int rows, int columns) { terminal_.resize(rows, columns); }

  private:
    console::VirtualTerminal terminal_;
};

}  // namespace morrowg1::e2e
