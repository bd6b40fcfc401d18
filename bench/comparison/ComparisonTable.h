// The bytes each contender sent, by stage of the intro, printed as a
// Markdown table.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bench/comparison/IntroFrames.h"

namespace morrowg1::bench {

struct ContenderTally {
    std::array<std::size_t, kStageCount> bytes{};
    std::array<std::size_t, kStageCount> frames{};
    std::size_t largestShimmerFrame = 0;
    // Where the emulator first showed something other than the page.
    std::string wrongScreen;

    void count(Stage stage, std::size_t frameBytes);
    std::size_t total() const;
};

class ComparisonTable {
  public:
    void add(std::string name, ContenderTally tally);
    // The last column is the first named contender over the second. False
    // when some contender left a wrong screen.
    bool print(std::ostream& out, const std::string& numerator,
               const std::string& denominator) const;

  private:
    const ContenderTally& tallyOf(const std::string& name) const;

    std::vector<std::pair<std::string, ContenderTally>> contenders_;
};

}  // namespace morrowg1::bench
