// The presenter without any care: the whole page every frame, each row from
// its start and every cell after a full colour setting.
#pragma once

#include "bench/comparison/Contender.h"
#include "console/rendering/ColourMode.h"

namespace morrowg1::bench {

class NaivePresenter final : public Contender {
  public:
    explicit NaivePresenter(console::ColourMode colourMode) : colourMode_(colourMode) {}
    std::string setUp() override;
    std::string frame(const console::PageBytes& page) override;

  private:
    console::ColourMode colourMode_;
};

}  // namespace morrowg1::bench
