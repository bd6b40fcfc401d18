// The lower bound a careful encoder reaches without erase or repeat
// sequences: each changed cell written once, row by row, with only the
// colour fields that change and the shortest of CUP, CHA, VPA, CUU, CUD,
// CUF, CUB, CR, LF and BS to get there. Written out as real bytes, so that
// the comparison can check the screen it leaves.
#pragma once

#include <array>
#include <optional>

#include "bench/comparison/Contender.h"
#include "console/rendering/ColourMode.h"

namespace morrowg1::bench {

class CarefulBound final : public Contender {
  public:
    explicit CarefulBound(console::ColourMode colourMode) : colourMode_(colourMode) {}
    std::string setUp() override;
    std::string frame(const console::PageBytes& page) override;

  private:
    struct Cursor {
        int row;
        // 81 after a glyph in column 80: where the next one goes then
        // differs between terminals, so only absolute columns count.
        int column;
    };
    void moveTo(std::string& out, int row, int column);
    void setColours(std::string& out, console::Attribute attribute);

    console::ColourMode colourMode_;
    std::array<std::optional<console::ScreenCell>, console::kCellCount> shown_{};
    std::optional<console::Attribute> colours_;
    std::optional<Cursor> cursor_;
};

}  // namespace morrowg1::bench
