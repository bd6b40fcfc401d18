/*
 * Compares each page with the one before and reports the differing cells to the wrapped presenter
 * before asking for the frame.
 */
#include "bench/comparison/ThisPresenter.h"

namespace morrowg1::bench {

std::string ThisPresenter::frame(const console::PageBytes& page) {
    for (std::size_t offset = 0; offset < console::kPageBytes; offset += console::kBytesPerCell) {
        // The first page has no predecessor, so all its cells are reported.
        if (!previous_ || (*previous_)[offset] != page[offset] ||
            (*previous_)[offset + 1] != page[offset + 1]) {
            presenter_.bytesChanged(offset, console::kBytesPerCell);
        }
    }
    previous_ = page;
    return presenter_.frame(page, true, std::nullopt);
}

}  // namespace morrowg1::bench
