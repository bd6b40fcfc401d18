// Cells written straight into a page's bytes, for the pages a test expects
// to see. Rows and columns count from 1; nothing is clipped.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/page/PageLayout.h"

namespace morrowg1::console {

void putCell(PageBytes& page, int row, int column, std::uint8_t code, Attribute attribute);

// Each byte of the text a cell of its own, from (row, column) rightwards.
void putText(PageBytes& page, int row, int column, std::string_view text, Attribute attribute);

// Blank cells (code 32) over rows top..bottom, columns left..right.
void fillCells(PageBytes& page, int top, int bottom, int left, int right, Attribute attribute);

}  // namespace morrowg1::console
