/*
 * Packs and unpacks screen cells as XBin runs. The packer walks one row, asks at each position for
 * a run that saves bytes, and lets cells without one gather as literals until the next run or the
 * row's end flushes them. The unpacker reads a counter byte, checks that the whole run fits both
 * the cells and the data that are left, and then fills the cells. Both sides share the run kinds
 * and the limit that six count bits set.
 */
#include "tools/picture/XBinCompression.h"

#include <algorithm>

namespace morrowg1::picture {

namespace {

// The values already sit in the counter's top two bits, so a kind joins a length by a plain OR:
// five equal cells give 0xC0 | 4 = 0xC4.
enum RunKind : std::uint8_t {
    literal = 0x00,
    sameCharacter = 0x40,
    sameAttribute = 0x80,
    sameCell = 0xC0,
};
constexpr std::uint8_t kKindBits = 0xC0;
constexpr std::size_t kLongestRun = 64;

// Compares each cell with the run's first, whose value is what the run stores once. `start` must
// lie inside the row, since that cell is counted unchecked; the result is 1 to 64.
template <typename Same>
std::size_t runLength(std::span<const ScreenCell> row, std::size_t start, Same same) {
    std::size_t end = start + 1;
    while (end < row.size() && end - start < kLongestRun && same(row[start], row[end])) {
        ++end;
    }
    return end - start;
}

struct Run {
    RunKind kind = literal;
    std::size_t length = 1;
};

// Runs that save bytes: two equal cells (3 bytes for 4), or three cells
// sharing a character or an attribute (5 bytes for 6).
Run bestRunAt(std::span<const ScreenCell> row, std::size_t start) {
    // Equal cells win as soon as there are two, even where a character or attribute run from here
    // would be longer.
    const std::size_t cells = runLength(row, start, [](auto a, auto b) { return a == b; });
    if (cells >= 2) {
        return {sameCell, cells};
    }
    const std::size_t characters =
        runLength(row, start, [](auto a, auto b) { return a.character == b.character; });
    const std::size_t attributes =
        runLength(row, start, [](auto a, auto b) { return a.attribute == b.attribute; });
    if (std::max(characters, attributes) >= 3) {
        return characters >= attributes ? Run{sameCharacter, characters}
                                        : Run{sameAttribute, attributes};
    }
    return {literal, 1};
}

// Needs 1 to 64 cells: the count is stored less one, and a greater one would spill into the kind
// bits.
void appendRun(std::span<const ScreenCell> cells, RunKind kind, Bytes& out) {
    out.push_back(static_cast<std::uint8_t>(kind | (cells.size() - 1)));
    switch (kind) {
        case sameCell:
            out.push_back(cells[0].character);
            out.push_back(cells[0].attribute);
            break;
        case sameCharacter:
            out.push_back(cells[0].character);
            for (const ScreenCell& cell : cells) {
                out.push_back(cell.attribute);
            }
            break;
        case sameAttribute:
            out.push_back(cells[0].attribute);
            for (const ScreenCell& cell : cells) {
                out.push_back(cell.character);
            }
            break;
        case literal:
            for (const ScreenCell& cell : cells) {
                out.push_back(cell.character);
                out.push_back(cell.attribute);
            }
            break;
    }
}

}  // namespace

void compressXBinRow(std::span<const ScreenCell> row, Bytes& out) {
    std::size_t position = 0;
    std::size_t literalStart = 0;
    // Writes the waiting cells, from literalStart up to position, in pieces that the counter can
    // hold: 100 of them go out as 64 and 36.
    const auto flushLiterals = [&] {
        while (literalStart < position) {
            const std::size_t length = std::min(position - literalStart, kLongestRun);
            appendRun(row.subspan(literalStart, length), literal, out);
            literalStart += length;
        }
    };
    while (position < row.size()) {
        const Run run = bestRunAt(row, position);
        if (run.kind == literal) {
            ++position;
            continue;
        }
        // The waiting literals stand before this run in the row, so they must be written first.
        flushLiterals();
        appendRun(row.subspan(position, run.length), run.kind, out);
        position += run.length;
        // Without this step the next flush would write the run's cells a second time, as literals.
        literalStart = position;
    }
    flushLiterals();
}

std::optional<std::size_t> decompressXBinCells(ByteView data, std::span<ScreenCell> cells) {
    std::size_t used = 0;
    std::size_t filled = 0;
    const auto take = [&]() -> std::optional<std::uint8_t> {
        if (used >= data.size()) {
            return std::nullopt;
        }
        return data[used++];
    };
    while (filled < cells.size()) {
        const auto counter = take();
        if (!counter) {
            return std::nullopt;
        }
        const auto kind = static_cast<RunKind>(*counter & kKindBits);
        // The reverse of appendRun's counter: 0xC4 leaves 4 in the low bits, so 5 cells.
        const std::size_t length = (*counter & ~kKindBits) + 1u;
        if (filled + length > cells.size()) {
            return std::nullopt;
        }
        const std::size_t fixedBytes = kind == sameCell ? 2 : (kind == literal ? 0 : 1);
        const std::size_t perCell = kind == sameCell ? 0 : (kind == literal ? 2 : 1);
        // Once the whole run's bytes are known to be there, the unchecked take() calls below
        // cannot come back empty. A sameCharacter run of 5 needs 1 + 5 = 6 bytes.
        if (data.size() - used < fixedBytes + perCell * length) {
            return std::nullopt;
        }
        const std::uint8_t first = fixedBytes > 0 ? *take() : 0;
        const std::uint8_t second = fixedBytes > 1 ? *take() : 0;
        for (std::size_t index = 0; index < length; ++index) {
            ScreenCell& cell = cells[filled + index];
            switch (kind) {
                case sameCell:
                    cell = {first, second};
                    break;
                case sameCharacter:
                    cell = {first, *take()};
                    break;
                case sameAttribute:
                    cell = {*take(), first};
                    break;
                case literal: {
                    const std::uint8_t character = *take();
                    cell = {character, *take()};
                    break;
                }
            }
        }
        filled += length;
    }
    // Data after the last run stays unread; with no cells to fill, the result is 0.
    return used;
}

}  // namespace morrowg1::picture
