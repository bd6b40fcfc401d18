// Writes cells to the terminal the cheapest way from what its pen holds and
// where its cursor stands: only the colour fields that change, the shortest
// cursor move (or the cells on the way written again), and runs as erase or
// repeat sequences where the terminal has them. Pure: appends to a string.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/rendering/Pen.h"
#include "console/rendering/ShownCell.h"
#include "console/rendering/TerminalCapabilities.h"

namespace morrowg1::console {

class TerminalEncoder {
  public:
    explicit TerminalEncoder(TerminalCapabilities capabilities);

    // Pen and cursor unknown: at start, and after the terminal was someone
    // else's for a while.
    void forget();
    // After a sequence that moves the cursor in a way not followed here.
    void forgetCursor();

    // Writes `count` cells of one row from `index` on, all showing `cell`.
    // `front` is what the terminal shows: cells on the way there may be
    // written again instead of moved over.
    void putCells(std::string& out, std::size_t index, std::size_t count, const ShownCell& cell,
                  const ShownPage& front);
    // Leaves the cursor on the cell (row and column from 1).
    void placeCursor(std::string& out, int row, int column, const ShownPage& front);

    const TerminalCapabilities& capabilities() const { return capabilities_; }

  private:
    // Column 81 stands for "after column 80": with autowrap off the cursor
    // stays on column 80 on some terminals and waits to wrap on others, so
    // only moves that do not depend on which start from there.
    struct Position {
        int row;
        int column;
        friend bool operator==(const Position&, const Position&) = default;
    };

    void moveTo(std::string& out, Position target, const ShownPage& front);
    std::string moveOnRow(int row, int fromColumn, int toColumn, const ShownPage& front) const;
    std::optional<std::string> resend(int row, int fromColumn, int toColumn,
                                      const ShownPage& front) const;
    bool erasable(const ShownCell& cell) const;

    TerminalCapabilities capabilities_;
    std::optional<Pen> pen_;
    std::optional<Position> cursor_;
};

}  // namespace morrowg1::console
