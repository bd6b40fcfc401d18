// The cheapest sequences that move the terminal's cursor, when where it
// stands is known. Rows 1-25 and columns 1-80; the column stays for vertical
// moves and the row for horizontal ones.
#pragma once

#include <string>

namespace morrowg1::console {

// CUP to the cell.
void appendCursorPosition(std::string& out, int row, int column);
// The shortest of LF, CUD, CUU and VPA. An LF on the bottom row would scroll,
// but a move down never starts there.
void appendVerticalMove(std::string& out, int fromRow, int toRow);
// The shortest of CR, BS, CUF, CUB, CHA and CR followed by CUF.
void appendHorizontalMove(std::string& out, int fromColumn, int toColumn);

// Keeps the candidate in `best` when it is shorter.
void keepShorter(std::string& best, std::string&& candidate);

}  // namespace morrowg1::console
