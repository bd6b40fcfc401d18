// The error report as text lines on a redirected standard output, each line
// end a carriage return and a line feed; the page is left alone.
#pragma once

#include <string>

#include "console/interfaces/ByteStreams.h"
#include "console/report/ReportDestination.h"

namespace morrowg1::console {

class LineReport final : public ReportDestination {
  public:
    explicit LineReport(ByteOutput& output) : output_(output) {}

    void report(std::string_view line, TextScreen&, Display&) override {
        output_.write("\r\n" + std::string(line) + "\r\n");
    }

  private:
    ByteOutput& output_;
};

}  // namespace morrowg1::console
