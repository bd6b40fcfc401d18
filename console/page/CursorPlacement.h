// Where a display shows the cursor: a cell of the page.
#pragma once

namespace morrowg1::console {

struct CursorPlacement {
    int row = 1;     // 1-25
    int column = 1;  // 1-80

    friend bool operator==(const CursorPlacement&, const CursorPlacement&) = default;
};

}  // namespace morrowg1::console
