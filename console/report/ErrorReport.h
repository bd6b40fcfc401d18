// Prints the error report and its prompt into the page the way the PC's
// runtime did: straight into the character bytes at a position of its own,
// scrolling the whole page at row 25, ignoring the screen's colour state.
#pragma once

#include <string_view>

#include "console/page/TextScreen.h"

namespace morrowg1::console {

class ReportWriter {
  public:
    // The position starts on this row; its column does not matter, since a
    // report begins with a line end.
    ReportWriter(TextScreen& screen, int startRow);

    void text(std::string_view characters);
    void lineEnd();

    int row() const { return row_; }
    int column() const { return column_; }

  private:
    TextScreen& screen_;
    int row_;
    int column_ = 1;
};

}  // namespace morrowg1::console
