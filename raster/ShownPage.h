// What a picture of the page that is kept between frames last showed, so
// that only the cells that change are drawn again and a still page, or a
// blink nobody can see, draws nothing.
#pragma once

#include <cstddef>
#include <optional>

#include "console/page/PageLayout.h"
#include "raster/PageRaster.h"

namespace morrowg1::raster {

class ShownPage {
  public:
    // Whether drawing the page in this phase would change what is shown.
    bool differsFrom(const console::PageBytes& page, BlinkPhase phase) const;
    // Whether the cell at this index would be drawn otherwise than it is
    // shown; every cell would while nothing is.
    bool cellChanged(std::size_t index, const console::PageBytes& page, BlinkPhase phase) const;
    // Whether the page last drawn has blinking glyphs that can be seen.
    bool blinkShows() const { return blinkShows_; }

    const std::optional<console::PageBytes>& page() const { return page_; }
    BlinkPhase phase() const { return phase_; }

    // The page in this phase is what the picture now shows.
    void drawn(const console::PageBytes& page, BlinkPhase phase);
    // What the picture holds is lost: the next draw draws it whole.
    void forget() { page_.reset(); }

  private:
    std::optional<console::PageBytes> page_;
    BlinkPhase phase_ = BlinkPhase::shown;
    bool blinkShows_ = false;
};

}  // namespace morrowg1::raster
