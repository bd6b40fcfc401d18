// The one text console the program owns: the page, and the parts it is
// handed to show it, read keys, load pictures and report an error; and the
// two ends.
#pragma once

#include <functional>
#include <memory>
#include <source_location>
#include <string_view>

#include "console/display/Display.h"
#include "console/errors/ErrorStop.h"
#include "console/images/PictureSource.h"
#include "console/input/KeySource.h"
#include "console/keys/KeyPoll.h"
#include "console/keys/KeyString.h"
#include "console/page/TextScreen.h"
#include "console/report/ReportDestination.h"

namespace morrowg1::console {

// Makes the display once the page it shows exists; the console then lets it
// listen to the page.
using DisplayMaker = std::function<std::unique_ptr<Display>(TextScreen& page)>;

// Chosen once by whoever puts the console together: the program on its
// terminal or in a window, a test, or any other place that shows the page.
// Each part that needs the time is given the same clock.
struct ConsoleParts {
    DisplayMaker makeDisplay;
    std::unique_ptr<KeySource> keys;
    // Outlives the console.
    PictureSource& pictures;
    std::unique_ptr<ReportDestination> errorReport;
};

class Console final : public ErrorStop, public KeyPoll {
  public:
    explicit Console(ConsoleParts parts);
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    TextScreen& screen();

    // Takes the next waiting key, or returns the empty string when none is
    // waiting. Input that runs out ends the program here.
    KeyString pollKey() override;

    // Copies the named picture into the page; a picture that cannot be
    // loaded stops the program, reported at the caller's location.
    void loadScreenImage(std::string_view fileName,
                         std::source_location caller = std::source_location::current());

    // Both ends hand the console back and throw ProgramExit.
    [[noreturn]] void endProgram();
    [[noreturn]] void stopWithError(int errorNumber, ErrorLocation where) override;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace morrowg1::console
