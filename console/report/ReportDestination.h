// Where the error report goes, chosen once by whoever puts the console
// together: into the page where a person sees it, or as text lines where
// nobody looks at the page.
#pragma once

#include <string_view>

#include "console/display/Display.h"
#include "console/page/TextScreen.h"

namespace morrowg1::console {

class ReportDestination {
  public:
    virtual ~ReportDestination() = default;

    // The report line without its line ends; the page is the console's,
    // shown on its display.
    virtual void report(std::string_view line, TextScreen& screen, Display& display) = 0;
};

}  // namespace morrowg1::console
