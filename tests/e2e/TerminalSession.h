// A program run in a pseudo-terminal of any size, read back on an emulated
// screen that shows what the shell left there first: what the end-to-end
// tests of windows of every size wait for, watch and resize.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/PtyRun.h"

namespace morrowg1::e2e {

class TerminalSession {
  public:
    // The window is options.rows x options.columns.
    TerminalSession(std::string_view shellScreen, const PtyRunOptions& options);
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    const console::VirtualTerminal& terminal() const { return screen_.terminal(); }
    PtyRun& run() { return *run_; }

    bool waitFor(const std::function<bool(const console::VirtualTerminal&)>& condition,
                 std::chrono::milliseconds deadline = kGenerousDeadline);
    // Looks at every screen the terminal shows for a while.
    void watchFor(std::chrono::milliseconds duration,
                  const std::function<void(const console::VirtualTerminal&)>& look);

    // The emulator first, so the program's answer to the resize lands in a
    // window of the new size.
    void resize(int rows, int columns);
    // The window's new size, before the program is told of it.
    void resizeEmulator(int rows, int columns) { screen_.resize(rows, columns); }

    // Every row of the window, numbered, for failure messages.
    std::string dump() const;

  private:
    EmulatedScreen screen_;
    std::unique_ptr<PtyRun> run_;
};

}  // namespace morrowg1::e2e
