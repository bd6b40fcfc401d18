// Cost and size of the presenter's frames: one step of the prompt's
// highlight, and a repaint of a whole picture.
#include <benchmark/benchmark.h>

#include <string_view>

#include "console/rendering/Presenter.h"

namespace morrowg1::console {
namespace {

constexpr std::string_view kPrompt = "Press any key to continue";
constexpr int kPromptRow = 23;

// A picture with shaded bands and box lines in a handful of colours, roughly
// what the intro's pictures hold.
PageBytes picturePage() {
    PageBytes page{};
    constexpr std::uint8_t kGlyphs[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xCD, 0xBA, 'M', ' '};
    constexpr Attribute kAttributes[] = {0x01, 0x09, 0x06, 0x0E, 0x17, 0x08, 0x07, 0x4C};
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= kPageColumns; ++column) {
            const std::size_t offset = cellOffset(row, column);
            // The glyph index grows by one per row and per seven columns, so the pattern runs
            // diagonally: row 1, column 14 gives 1 + 2 = 3, the glyph 0xDB.
            page[offset] = kGlyphs[(row + column / 7) % 8];
            // Attributes change in blocks of three rows by ten columns. None in the table has bit
            // 0x80 set, so nothing blinks until BM_BlinkTick sets that bit itself.
            page[offset + 1] = kAttributes[(row / 3 + column / 10) % 8];
        }
    }
    return page;
}

// At position 3, slot 3 gets 15, slots 2 and 4 get 7, and the rest get 8.
Attribute shimmerColour(int slot, int position) {
    if (slot == position) {
        return 15;
    }
    return slot == position - 1 || slot == position + 1 ? 7 : 8;
}

// Draws the prompt as the shimmer does, one print per glyph.
void drawPrompt(PageBytes& page, Presenter& presenter, int position) {
    // Slots count from 1 and double as page columns, hence the minus one when indexing the text.
    for (int slot = 1; slot <= static_cast<int>(kPrompt.size()); ++slot) {
        const std::size_t offset = cellOffset(kPromptRow, slot);
        page[offset] = static_cast<std::uint8_t>(kPrompt[static_cast<std::size_t>(slot - 1)]);
        page[offset + 1] = shimmerColour(slot, position);
        // Each glyph is reported even if its bytes stay the same. A step from position 3 to 4
        // alters only slots 2 to 5, so the presenter gets more reports than real changes.
        presenter.bytesChanged(offset, 2);
    }
}

ColourMode modeOf(const benchmark::State& state) {
    return state.range(0) == 0 ? ColourMode::Standard16 : ColourMode::TrueColour;
}

void BM_ShimmerStep(benchmark::State& state) {
    PageBytes page = picturePage();
    Presenter presenter({modeOf(state)});
    // The whole page goes out in one untimed frame, so the loop measures highlight steps alone.
    presenter.invalidate();
    drawPrompt(page, presenter, 3);
    benchmark::DoNotOptimize(presenter.frame(page, true, std::nullopt));
    int position = 3;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Cycles through positions 3 to 22. The jump from 22 back to 3 alters six cells instead of
        // four, which the average includes.
        position = position == 22 ? 3 : position + 1;
        drawPrompt(page, presenter, position);
        const std::string frame = presenter.frame(page, true, std::nullopt);
        bytes += frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    // kAvgIterations divides the summed bytes by the number of iterations.
    state.counters["bytesPerFrame"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShimmerStep)->ArgName("trueColour")->Arg(0)->Arg(1);

void BM_FullRepaint(benchmark::State& state) {
    const PageBytes page = picturePage();
    Presenter presenter({modeOf(state)});
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The page never changes here, so each round must invalidate again to get another full
        // repaint.
        presenter.invalidate();
        const std::string frame = presenter.frame(page, true, std::nullopt);
        bytes += frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["bytesPerFrame"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullRepaint)->ArgName("trueColour")->Arg(0)->Arg(1);

// A blink tick over a page with a blinking line: only the blinking cells go.
void BM_BlinkTick(benchmark::State& state) {
    PageBytes page = picturePage();
    for (int column = 1; column <= 40; ++column) {
        // Bit 0x80 of the attribute marks a cell as blinking; the colour bits below it stay as
        // they were.
        page[cellOffset(12, column) + 1] |= 0x80;
    }
    Presenter presenter({modeOf(state)});
    presenter.invalidate();
    benchmark::DoNotOptimize(presenter.frame(page, true, std::nullopt));
    bool visible = true;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The setup frame was drawn with blinking cells visible, so the first timed frame hides
        // them. No bytes are reported as changed: the flag alone drives the output.
        visible = !visible;
        const std::string frame = presenter.frame(page, visible, std::nullopt);
        bytes += frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["bytesPerFrame"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BlinkTick)->ArgName("trueColour")->Arg(0)->Arg(1);

}  // namespace
}  // namespace morrowg1::console
