// The page drawn in pixels and written as PNG: the time of a whole page at
// the sizes the screenshots and a window would use, of a tall piece, and the
// bytes of the files the tool writes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "raster/PageRaster.h"
#include "raster/VgaFont.h"
#include "tools/picture/ImageFile.h"
#include "tools/picture/png/PngPicture.h"

namespace morrowg1::picture {
namespace {

console::PageBytes titlePicture() {
    std::ifstream file(std::string(MORROWG1_BUILD_DIR) + "/zor1.bin", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    const auto page = picture::decodeScreenImage(bytes);
    if (const auto* error = std::get_if<std::string>(&page)) {
        std::cerr << *error << '\n';
        std::abort();
    }
    return std::get<console::PageBytes>(page);
}

// Arguments: scale, letter spacing, 4:3 or not.
raster::RasterOptions optionsOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
            state.range(2) != 0};
}

void renderPage(benchmark::State& state) {
    const auto page = titlePicture();
    const auto options = optionsOf(state);
    for (auto _ : state) {
        auto image = raster::renderPage(page, raster::vgaGlyphs(), options);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    const auto size = raster::rasterSize(options);
    state.counters["pixels"] = static_cast<double>(size.width) * size.height;
}
BENCHMARK(renderPage)->Args({1, 9, 0})->Args({1, 9, 1})->Args({2, 9, 1})->Args({3, 9, 1});

void pngOfTitlePicture(benchmark::State& state) {
    const auto page = titlePicture();
    const PngPictureOptions options{optionsOf(state), true};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto png = pngOfPage(page, options);
        bytes = std::get<raster::PngBytes>(png).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["fileBytes"] = static_cast<double>(bytes);
}
BENCHMARK(pngOfTitlePicture)
    ->Args({1, 9, 0})
    ->Args({1, 9, 1})
    ->Args({2, 9, 1})
    ->Unit(benchmark::kMillisecond);

// A page where a third of the cells blink: an animation of two frames.
void pngOfBlinkingPage(benchmark::State& state) {
    auto page = titlePicture();
    for (std::size_t cell = 0; cell < console::kCellCount; cell += 3) {
        page[cell * 2 + 1] |= 0x80;
    }
    const PngPictureOptions options{optionsOf(state), true};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto png = pngOfPage(page, options);
        bytes = std::get<raster::PngBytes>(png).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["fileBytes"] = static_cast<double>(bytes);
}
BENCHMARK(pngOfBlinkingPage)->Args({1, 9, 1})->Unit(benchmark::kMillisecond);

// A tall piece of half blocks and shades in changing colours, the title
// picture's rows over and over: the argument is its rows. Drawn at 8 dots,
// as ansilove draws it, to compare with `ansilove -q -o OUT.png IN.ans`.
void pngOfTallPiece(benchmark::State& state) {
    const auto page = titlePicture();
    Picture piece = blankPicture(console::kPageColumns, static_cast<int>(state.range(0)));
    for (std::size_t cell = 0; cell < piece.cells.size(); ++cell) {
        piece.cells[cell] = console::cellAt(page, cell % console::kCellCount);
    }
    const PngPictureOptions options{{1, 8, false}, false};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto drawing = pngOfPicture(piece, options);
        bytes = std::get<raster::PngBytes>(drawing.png).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["cells"] = static_cast<double>(piece.cells.size());
    state.counters["fileBytes"] = static_cast<double>(bytes);
}
BENCHMARK(pngOfTallPiece)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morrowg1::picture
