// The emulated terminal at the master side of a PtyRun.
#pragma once

#include <string>
#include <string_view>

#include "tests/e2e/PtyRun.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::e2e {

class EmulatedScreen final : public TerminalEndpoint {
  public:
    void feed(std::string_view bytes) override { terminal_.feed(bytes); }
    std::string takeAnswers() override { return terminal_.takeAnswer(); }
    const console::VirtualTerminal& terminal() const { return terminal_; }

  private:
    console::VirtualTerminal terminal_{kTerminalRows, kTerminalColumns};
};

}  // namespace morrowg1::e2e
