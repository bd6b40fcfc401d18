#include "tools/picture/PageFitting.h"

#include <algorithm>

#include "tools/picture/KeptDetails.h"

namespace morrowg1::picture {

namespace {

using console::kPageColumns;
using console::kPageRows;
using console::PageBytes;

// Bit 7 of an iCE cell cleared: what the PC itself shows of a bright
// background with blink on, the dark colour under it, not blinking. The
// nearest by RGB would turn dark grey and light red brown, yellow and white
// grey.
Attribute withPageBackground(Attribute attribute) {
    return static_cast<Attribute>(attribute & ~kHighBit);
}

}  // namespace

FittedPage fitToPage(const Picture& picture) {
    FittedPage fitted{{}, detailsNotKept(picture)};
    if (picture.width > kPageColumns || picture.height > kPageRows) {
        fitted.warnings.push_back("the picture is " + std::to_string(picture.width) + " x " +
                                  std::to_string(picture.height) +
                                  "; only its first 80 columns and 25 rows are kept");
    } else if (picture.width < kPageColumns || picture.height < kPageRows) {
        fitted.warnings.push_back("the picture is " + std::to_string(picture.width) + " x " +
                                  std::to_string(picture.height) +
                                  "; the rest of the page is blank");
    }
    bool brightBackgrounds = false;
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            ScreenCell cell = {console::kBlankCharacter, 0};
            if (row < picture.height && column < picture.width) {
                cell = picture.cell(row, column);
            }
            if (picture.iceColours && (cell.attribute & kHighBit) != 0) {
                cell.attribute = withPageBackground(cell.attribute);
                brightBackgrounds = true;
            }
            const std::size_t offset = console::cellOffset(row + 1, column + 1);
            fitted.page[offset] = cell.character;
            fitted.page[offset + 1] = cell.attribute;
        }
    }
    if (brightBackgrounds) {
        fitted.warnings.push_back(
            "bright backgrounds (iCE colours) became their dark colours, as the PC shows them "
            "with blink on");
    }
    return fitted;
}

Picture pictureOfPage(const PageBytes& page) {
    Picture picture = blankPicture(kPageColumns, kPageRows);
    for (std::size_t index = 0; index < picture.cells.size(); ++index) {
        picture.cells[index] = console::cellAt(page, index);
    }
    return picture;
}

}  // namespace morrowg1::picture
