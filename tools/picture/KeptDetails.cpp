/*
 * Compares what a picture carries beyond the PC's own colours and font with what a plain format
 * can hold, and gives one sentence for each loss. An empty list means there is nothing to warn
 * about. detailsNotKept starts from the list of exactColoursNotKept, so a caller needs only one of
 * the two.
 */
#include "tools/picture/KeptDetails.h"

#include "console/page/Palette.h"

namespace morrowg1::picture {

namespace {

constexpr int kColours = 16;
// The VGA's colour registers hold 6 bits a primary.
constexpr int kRegisterShift = 2;

bool isStandardPalette(const VgaPalette& palette) {
    for (int colour = 0; colour < kColours; ++colour) {
        const console::Rgb rgb = console::paletteRgb(static_cast<console::ColourIndex>(colour));
        // Each colour takes three entries, red, green and blue; colour 5 has entries 15 to 17.
        const auto at = static_cast<std::size_t>(colour) * 3;
        // The PC's colours have 8 bits a primary, so they are cut to register size before the
        // comparison: 255 becomes 63.
        if (palette[at] != rgb.red >> kRegisterShift ||
            palette[at + 1] != rgb.green >> kRegisterShift ||
            palette[at + 2] != rgb.blue >> kRegisterShift) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> exactColoursNotKept(const Picture& picture) {
    if (picture.exactColours.empty()) {
        return {};
    }
    return {"colours beyond the PC's 16 became the nearest PC colours"};
}

std::vector<std::string> detailsNotKept(const Picture& picture) {
    std::vector<std::string> lost = exactColoursNotKept(picture);
    // A picture may carry a palette equal to the PC's; dropping that changes nothing and earns no
    // sentence. A font is reported without being compared.
    if (picture.palette && !isStandardPalette(*picture.palette)) {
        lost.emplace_back("the picture's own palette is not kept; it shows in the PC's colours");
    }
    if (picture.font) {
        lost.emplace_back("the picture's own font is not kept; it shows in the PC's font");
    }
    return lost;
}

}  // namespace morrowg1::picture
