// The error report on the console, as the PC's runtime wrote it: into the
// page at the cursor's row, then, when a person types at the console, the
// "Hit any key to return to system" wait.
#pragma once

#include <string_view>

#include "console/display/Display.h"
#include "console/interfaces/Clock.h"
#include "console/keys/KeyQueue.h"
#include "console/page/TextScreen.h"
#include "console/report/ErrorReport.h"

namespace morrowg1::console {

class ErrorPrompt {
  public:
    // keyboard: the keys typed at the console; null when nobody types
    // there, and then nobody is asked for a key.
    ErrorPrompt(TextScreen& screen, Display& display, KeyQueue* keyboard, Clock& clock);

    // Leaves the display's cursor where the report ends.
    void report(std::string_view line);

  private:
    void show(const ReportWriter& writer);
    void waitForOneKey();

    TextScreen& screen_;
    Display& display_;
    KeyQueue* keyboard_;
    Clock& clock_;
};

}  // namespace morrowg1::console
