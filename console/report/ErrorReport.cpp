/*
 * Writes report characters into the page at a row and column the writer keeps itself, one byte per
 * cell; text past the last column is dropped until lineEnd starts a new row.
 */
#include "console/report/ErrorReport.h"

#include <cstdint>

namespace morrowg1::console {

ReportWriter::ReportWriter(TextScreen& screen, int startRow) : screen_(screen), row_(startRow) {}

void ReportWriter::text(std::string_view characters) {
    for (const char character : characters) {
        // Report lines are shorter than a row; never write past column 80.
        if (column_ > kPageColumns) {
            return;
        }
        const auto byte = static_cast<std::uint8_t>(character);
        screen_.writePageBytes(cellOffset(row_, column_), std::span(&byte, 1));
        ++column_;
    }
}

void ReportWriter::lineEnd() {
    column_ = 1;
    if (row_ < kPageRows) {
        ++row_;
        return;
    }
    // The row number stays at the last row, since the page moved up instead.
    screen_.scrollWholePage(screen_.currentAttribute());
}

}  // namespace morrowg1::console
