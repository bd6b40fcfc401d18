// The cost of one page operation, with nobody listening: what the intro pays
// per cursor placement, colour setting and print before any presenting.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

#include "console/page/TextScreen.h"

namespace morrowg1::console {
namespace {

// The intro never passes a position or colour out of range.
class UnreachableStop final : public ErrorStop {
  public:
    [[noreturn]] void stopWithError(int, ErrorLocation) override { std::abort(); }
};

constexpr std::string_view kStoryLine = "demons rule and where evil";

struct BenchScreen {
    UnreachableStop stop;
    NoPageListener listener;
    TextScreen screen{stop, listener};
};

void placeCursor(benchmark::State& state) {
    BenchScreen bench;
    std::int16_t column = 1;
    for (auto _ : state) {
        bench.screen.placeCursor(12, column);
        column = static_cast<std::int16_t>(column % kPageColumns + 1);
    }
    benchmark::DoNotOptimize(bench.screen.cursorColumn());
}
BENCHMARK(placeCursor);

void setForeground(benchmark::State& state) {
    BenchScreen bench;
    std::int16_t colour = 7;
    for (auto _ : state) {
        bench.screen.setForeground(colour);
        colour = colour == 7 ? 8 : 7;
    }
    benchmark::DoNotOptimize(bench.screen.currentAttribute());
}
BENCHMARK(setForeground);

// One character at a time along row 12, back to column 1 before the row ends
// so that nothing scrolls.
void printOneCharacter(benchmark::State& state) {
    BenchScreen bench;
    bench.screen.placeCursor(12, 1);
    for (auto _ : state) {
        bench.screen.printText("A");
        if (bench.screen.cursorColumn() == kPageColumns) {
            bench.screen.placeCursor(12, 1);
        }
    }
    benchmark::DoNotOptimize(bench.screen.page());
}
BENCHMARK(printOneCharacter);

// A story line as the intro draws it: a placement, then the 26 characters.
void printStoryLine(benchmark::State& state) {
    BenchScreen bench;
    for (auto _ : state) {
        bench.screen.placeCursor(22, 28);
        bench.screen.printText(kStoryLine);
    }
    benchmark::DoNotOptimize(bench.screen.page());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kStoryLine.size()));
}
BENCHMARK(printStoryLine);

// The full-screen wipe: a placement and a one-space print for each of the
// 2000 cells, row by row.
void wipeWholeScreen(benchmark::State& state) {
    BenchScreen bench;
    for (auto _ : state) {
        for (std::int16_t row = 1; row <= kPageRows; ++row) {
            for (std::int16_t column = 1; column <= kPageColumns; ++column) {
                bench.screen.placeCursor(row, column);
                bench.screen.printText(" ");
            }
        }
        benchmark::DoNotOptimize(bench.screen.page());
    }
    state.SetItemsProcessed(state.iterations() * kCellCount);
}
BENCHMARK(wipeWholeScreen);

}  // namespace
}  // namespace morrowg1::console
