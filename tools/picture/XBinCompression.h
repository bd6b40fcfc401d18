// XBin's run-length compression: each run starts with a byte whose top two
// bits say what repeats and whose low six bits give the count less one.
#pragma once

#include <optional>
#include <span>

#include "tools/picture/Picture.h"

namespace morrowg1::picture {

// Runs never cross the end of a row, as the format asks of its writers.
void compressXBinRow(std::span<const ScreenCell> row, Bytes& out);

// Decodes `cells` from the front of `data`; the bytes it used, or nothing
// when the data ends early or a run would run past the last cell. Some
// writers let runs cross rows, so this takes the cells as one stream.
std::optional<std::size_t> decompressXBinCells(ByteView data, std::span<ScreenCell> cells);

}  // namespace morrowg1::picture
