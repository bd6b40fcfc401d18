/*
 * Keeps a copy of the page and phase last drawn and answers by comparing with it, so drawn() has
 * to follow each drawing; without a copy everything counts as changed.
 */
#include "raster/ShownPage.h"

#include "raster/VgaFont.h"

namespace morrowg1::raster {

bool ShownPage::differsFrom(const console::PageBytes& page, BlinkPhase phase) const {
    return !page_ || *page_ != page || (phase != phase_ && blinkShows_);
}

bool ShownPage::cellChanged(std::size_t index, const console::PageBytes& page,
                            BlinkPhase phase) const {
    if (!page_) {
        return true;
    }
    const console::ScreenCell cell = console::cellAt(page, index);
    // The old attribute needs no look: a cell whose attribute differs has already counted as
    // changed.
    return cell != console::cellAt(*page_, index) ||
           (phase != phase_ && console::blinks(cell.attribute));
}

void ShownPage::drawn(const console::PageBytes& page, BlinkPhase phase) {
    page_ = page;
    phase_ = phase;
    blinkShows_ = pageShowsBlink(page, vgaGlyphs());
}

}  // namespace morrowg1::raster
