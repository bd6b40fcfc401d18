// One way of bringing a terminal from page to page, as the comparison runs
// it: each is given the same pages and its bytes are counted.
#pragma once

#include <string>

#include "console/page/PageLayout.h"

namespace morrowg1::bench {

class Contender {
  public:
    virtual ~Contender() = default;
    // What the terminal is sent before the first page, not counted.
    virtual std::string setUp() { return {}; }
    // The bytes that bring the terminal from the page before to this one.
    virtual std::string frame(const console::PageBytes& page) = 0;
};

}  // namespace morrowg1::bench
