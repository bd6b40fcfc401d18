/*
 * Copies an 80 x 25 window of a picture into page bytes and gathers, as sentences, what the page
 * cannot show. pageAt does the copying for any corner; fitToPage calls it for the top-left corner
 * and adds warnings about the size and the cells kept there, while whatPagesLose judges the whole
 * picture and says nothing of size. Both start from detailsNotKept and share one iCE sentence.
 * pictureOfPage goes the other way, from page bytes to a picture.
 */
#include "tools/picture/PageFitting.h"

#include <algorithm>
#include <string_view>

#include "tools/picture/KeptDetails.h"

namespace morrowg1::picture {

namespace {

using console::kPageColumns;
using console::kPageRows;
using console::PageBytes;

constexpr std::string_view kIceWarning =
    "bright backgrounds (iCE colours) became their dark colours, as the PC shows them with "
    "blink on";

// Bit 7 of an iCE cell cleared: what the PC itself shows of a bright
// background with blink on, the dark colour under it, not blinking. The
// nearest by RGB would turn dark grey and light red brown, yellow and white
// grey.
Attribute withPageBackground(Attribute attribute) {
    // Only the top bit goes, so the foreground and the low three background bits stay: 0xCE,
    // yellow on light red, becomes 0x4E, yellow on red.
    return static_cast<Attribute>(attribute & ~kHighBit);
}

}  // namespace

// Each page cell is looked up at its own place plus the corner, so any corner is allowed, even a
// negative one. For a picture 100 wide and 30 high with top 25 and left 40, the first 5 rows and
// 60 columns of the page come from the picture and the rest is blank.
PageBytes pageAt(const Picture& picture, int top, int left) {
    PageBytes page{};
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            // Padding has attribute 0, unlike the light grey on black of kBlankCell.
            ScreenCell cell = {console::kBlankCharacter, 0};
            const int pictureRow = top + row;
            const int pictureColumn = left + column;
            if (pictureRow >= 0 && pictureRow < picture.height && pictureColumn >= 0 &&
                pictureColumn < picture.width) {
                cell = picture.cell(pictureRow, pictureColumn);
            }
            // Without iCE colours bit 7 means blinking, which the page can hold, so it passes
            // through unchanged.
            if (picture.iceColours && (cell.attribute & kHighBit) != 0) {
                cell.attribute = withPageBackground(cell.attribute);
            }
            // cellOffset is given rows and columns counted from 1, while the loops count from 0.
            // The character goes first and its attribute in the byte after it.
            const std::size_t offset = console::cellOffset(row + 1, column + 1);
            page[offset] = cell.character;
            page[offset + 1] = cell.attribute;
        }
    }
    return page;
}

std::vector<std::string> whatPagesLose(const Picture& picture) {
    std::vector<std::string> lost = detailsNotKept(picture);
    // Every cell counts here, since the caller may show any part of the picture.
    const bool brightBackgrounds =
        picture.iceColours &&
        std::any_of(picture.cells.begin(), picture.cells.end(),
                    [](ScreenCell cell) { return (cell.attribute & kHighBit) != 0; });
    if (brightBackgrounds) {
        lost.emplace_back(kIceWarning);
    }
    return lost;
}

FittedPage fitToPage(const Picture& picture) {
    FittedPage fitted{pageAt(picture, 0, 0), detailsNotKept(picture)};
    // One side past the page is enough: 100 x 10 gets this sentence alone, and exactly 80 x 25
    // gets neither.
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
    // Only cells that reach the page are examined, so a bright background in column 90 gives no
    // warning here, though whatPagesLose would report it.
    for (int row = 0; row < std::min(picture.height, kPageRows); ++row) {
        for (int column = 0; column < std::min(picture.width, kPageColumns); ++column) {
            brightBackgrounds =
                brightBackgrounds || (picture.cell(row, column).attribute & kHighBit) != 0;
        }
    }
    if (picture.iceColours && brightBackgrounds) {
        fitted.warnings.emplace_back(kIceWarning);
    }
    return fitted;
}

Picture pictureOfPage(const PageBytes& page) {
    Picture picture = blankPicture(kPageColumns, kPageRows);
    // Picture cells and page cells run in the same row order, so one index serves both. iceColours
    // stays false, and bit 7 keeps its meaning of blink.
    for (std::size_t index = 0; index < picture.cells.size(); ++index) {
        picture.cells[index] = console::cellAt(page, index);
    }
    return picture;
}

}  // namespace morrowg1::picture
