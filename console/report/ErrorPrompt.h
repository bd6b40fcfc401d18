// The error report on the console, as the PC's runtime wrote it: into the
// page at the cursor's row, then, when a person types at the console, the
// "Hit any key to return to system" wait.
#pragma once

#include <optional>
#include <string_view>

#include "console/display/Display.h"
#include "console/interfaces/Clock.h"
#include "console/keys/KeyQueue.h"
#include "console/page/TextScreen.h"
#include "console/report/ErrorReport.h"
#include "console/report/ReportDestination.h"

namespace morrowg1::console {

class ErrorPrompt final : public ReportDestination {
  public:
    // The report only: nobody types at the console, so nobody is asked for
    // a key.
    ErrorPrompt() = default;
    // The report, then the wait for one of the keys typed at the console.
    ErrorPrompt(KeyQueue& keys, Clock& clock) : wait_(KeyWait{keys, clock}) {}

    // Leaves the display's cursor where the report ends.
    void report(std::string_view line, TextScreen& screen, Display& display) override;

  private:
    struct KeyWait {
        KeyQueue& keys;
        Clock& clock;
    };

    static void show(const ReportWriter& writer, Display& display);
    static void waitForOneKey(const KeyWait& wait, Display& display);

    std::optional<KeyWait> wait_;
};

}  // namespace morrowg1::console
