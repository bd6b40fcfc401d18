// Between pictures of any size and the 80 x 25 page of the screen image files.
#pragma once

#include <string>
#include <vector>

#include "console/page/PageLayout.h"
#include "tools/picture/Picture.h"

namespace morrowg1::picture {

struct FittedPage {
    console::PageBytes page{};
    std::vector<std::string> warnings;
};

// A larger picture loses what lies past column 80 and row 25, a smaller one
// is padded with blank cells, and iCE backgrounds become their dark colours
// without blink, as the PC shows them when bit 7 means blink.
FittedPage fitToPage(const Picture& picture);

// The 80 x 25 cells of the picture from row `top` and column `left` (from
// 0), blank past its edges, iCE backgrounds as fitToPage makes them.
console::PageBytes pageAt(const Picture& picture, int top, int left);

// What every page of the picture loses, whichever part it shows, as
// sentences: its own palette and font, exact colours, iCE backgrounds.
std::vector<std::string> whatPagesLose(const Picture& picture);

Picture pictureOfPage(const console::PageBytes& page);

}  // namespace morrowg1::picture
