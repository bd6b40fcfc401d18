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
    std::string takeAnswers() override { return terminal_.takeAnswer(); }
    const console::VirtualTerminal& terminal() const { return terminal_; }
    void resize(int rows, int columns) { terminal_.resize(rows, columns); }

  private:
    console::VirtualTerminal terminal_;
};

}  // namespace morrowg1::e2e
