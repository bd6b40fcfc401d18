// The program's own presenter, told of every cell that differs from the page
// before, as the page tells it.
#pragma once

#include <optional>

#include "bench/comparison/Contender.h"
#include "console/rendering/Presenter.h"

namespace morrowg1::bench {

class ThisPresenter final : public Contender {
  public:
    explicit ThisPresenter(console::TerminalCapabilities capabilities) : presenter_(capabilities) {}
    std::string frame(const console::PageBytes& page) override;

  private:
    console::Presenter presenter_;
    std::optional<console::PageBytes> previous_;
};

}  // namespace morrowg1::bench
