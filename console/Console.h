// The one text console the program owns: the page, the presenter that shows
// it on the terminal, the keyboard queue, the pacing, and the two ends.
#pragma once

#include <memory>

#include "console/ConsoleDevices.h"
#include "console/errors/ErrorStop.h"
#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"
#include "console/keys/KeyPoll.h"
#include "console/keys/KeyString.h"
#include "console/page/TextScreen.h"
#include "console/rendering/TerminalCapabilities.h"

namespace morrowg1::console {

struct ConsoleSetup {
    Clock& clock;
    // The terminal that shows the page; null when there is none, and then the
    // page lives only in memory and nothing is paced.
    Terminal* display = nullptr;
    // Where keys come from: the terminal (decoded key sequences) when
    // keysFromConsole, else redirected standard input, one byte per poll.
    ByteInput& keyInput;
    bool keysFromConsole = false;
    // Standard output: receives the error report when it is not the console.
    ByteOutput& standardOutput;
    bool outputIsConsole = false;
    TerminalCapabilities capabilities;
    // Shows the page instead of the terminal, and gives the console's keys
    // when keysFromConsole: a window. Null for none.
    ConsoleDevices* devices = nullptr;
};

class Console final : public ErrorStop, public KeyPoll {
  public:
    explicit Console(const ConsoleSetup& setup);
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    TextScreen& screen();

    // Takes the next waiting key, or returns the empty string when none is
    // waiting. Redirected input that runs out ends the program here.
    KeyString pollKey() override;

    // Both ends hand the console back and throw ProgramExit.
    [[noreturn]] void endProgram();
    [[noreturn]] void stopWithError(int errorNumber, ErrorLocation where) override;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace morrowg1::console
