// The emulated terminal at the master side of a PtyRun.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/page/Cp437.h"
#include "tests/e2e/PtyRun.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::e2e {

class EmulatedScreen final : public TerminalEndpoint {
  public:
    explicit EmulatedScreen(int rows = kTerminalRows, int columns = kTerminalColumns)
        : terminal_(rows, columns) {}

    void feed(std::string_view bytes) override {
        terminal_.feed(codePage437_ ? showingCodePage437(bytes) : std::string(bytes));
    }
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
    // From now on bytes show as a BBS client shows them: each code page 437
    // glyph as itself, escape sequences and line controls as ever.
    void showCodePage437() { codePage437_ = true; }

  private:
    static std::string showingCodePage437(std::string_view bytes) {
        std::string shown;
        for (const char byte : bytes) {
            const auto code = static_cast<std::uint8_t>(byte);
            const bool control = code == 0x00 || code == 0x07 || code == 0x08 || code == 0x09 ||
                                 code == 0x0A || code == 0x0C || code == 0x0D || code == 0x1B;
            shown += code >= 0x80 || (code < 0x20 && !control) || code == 0x7F
                         ? std::string(console::cp437ToUtf8(code))
                         : std::string(1, byte);
        }
        return shown;
    }

    bool codePage437_ = false;
    console::VirtualTerminal terminal_;
};

}  // namespace morrowg1::e2e
