// The window's pixels, drawn offscreen into a surface like the window's,
// against the picture tool's PNG of the same page at the same scale: pixel
// for pixel, with black around it.
#include <SDL_surface.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/PngReading.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/tools/picture/PictureSamples.h"
#include "tools/picture/ImageFile.h"
#include "window/WindowLayout.h"
#include "window/WindowPicture.h"

namespace morrowg1::window {
namespace {

namespace fs = std::filesystem;
using console::fileBytes;
using console::PageBytes;
using console::Rgb;
using console::RgbPicture;
using raster::BlinkPhase;

const std::string kTool = MORROWG1_PICTURE_TOOL;
// The zor pages are read from the build directory, so they have to be there before these tests
// run.
const fs::path kPictures = MORROWG1_BUILD_DIR;

using SurfacePointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// As the window system gives a window's pixels.
SurfacePointer windowSurface(int width, int height) {
    // The format has four bytes per pixel, which pixelOf relies on. The fill of 1, 2, 3 is close
    // to black but not equal to it, so a bar or cell that draw leaves untouched fails the
    // comparison.
    SurfacePointer surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888),
        SDL_FreeSurface);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    // Whatever the window held before is not the picture's.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 1, 2, 3));
    return surface;
}

Rgb pixelOf(const SDL_Surface& surface, int x, int y) {
    // The pitch is the length of a row in bytes and may include padding, so rows are stepped by it
    // and not by width times four.
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
    std::uint32_t value = 0;
    // Copying the bytes avoids reading them through a pointer of another type; SDL_GetRGB then
    // splits the value by the surface's own format.
    std::memcpy(&value, row + x * 4, sizeof value);
    Rgb rgb;
    SDL_GetRGB(value, surface.format, &rgb.red, &rgb.green, &rgb.blue);
    return rgb;
}

PageBytes pictureFile(const std::string& name) {
    return picture::pageOfImageFile(kPictures / name);
}

// Every code in every attribute, blinking ones included, so every glyph,
// both ninth-column rules and every colour pair show.
PageBytes everyGlyphAndColour() {
    PageBytes page{};
    for (std::size_t cell = 0; cell < console::kCellCount; ++cell) {
        // The cast wraps, so the codes run from 0 to 255 and start again at cell 256.
        page[cell * 2] = static_cast<std::uint8_t>(cell);
        // As 7 is odd, 256 cells in a row go through all 256 attributes. Adding cell / 256 shifts
        // the pairing for the next round: code 0 has attribute 0 in cell 0 and attribute 1 in cell
        // 256, where it would otherwise have 0 again.
        page[cell * 2 + 1] = static_cast<std::uint8_t>(cell * 7 + cell / 256);
    }
    return page;
}

// The tool's PNG of the page at this scale and 4:3, one picture per blink
// phase.
std::vector<RgbPicture> toolPictures(const PageBytes& page, int scale) {
    // Has to outlive the tool's run and the reading of its output, since both files lie in it.
    const console::TemporaryDirectory scratch;
    const fs::path input = scratch.path() / "page.bin";
    const fs::path output = scratch.path() / "page.png";
    console::writeFile(input, picture::encodeScreenImage(page));
    const auto result = console::runProcess(
        {kTool, "png", "--aspect", "--scale", std::to_string(scale), input, output});
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed run is
    // recorded here, with the tool's own error text, and the function carries on.
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    const std::vector<std::uint8_t> png = fileBytes(output);
    const auto chunks = console::pngChunks(png);
    // An acTL chunk is what marks a PNG as animated, and so decides between one picture and a list
    // of frames.
    const bool animated = std::any_of(chunks.begin(), chunks.end(),
                                      [](const console::PngChunk& c) { return c.type == "acTL"; });
    if (!animated) {
        // With a single picture the caller compares only the shown phase.
        return {console::decodePng(png)};
    }
    // The order of the frames is kept, because the caller matches them to the blink phases by
    // index.
    std::vector<RgbPicture> frames;
    for (auto& frame : console::decodeAnimatedPng(png).frames) {
        frames.push_back(std::move(frame.picture));
    }
    return frames;
}

// The first pixel where the surface differs from the picture at the
// layout's place or from black around it; empty when none does.
std::string firstDifferentPixel(const SDL_Surface& surface, const RgbPicture& picture,
                                const PixelRect& place) {
    for (int y = 0; y < surface.h; ++y) {
        for (int x = 0; x < surface.w; ++x) {
            // The right and bottom edges are exclusive: a picture 720 wide placed at 40 covers
            // columns 40 to 759.
            const bool inside = x >= place.x && x < place.x + place.width && y >= place.y &&
                                y < place.y + place.height;
            // The picture has its own origin, so window pixel (40, 30) is its pixel (0, 0) when
            // placed there. It is read only inside the rectangle, as the bars have no pixel in it.
            const Rgb expected = inside ? picture.at(x - place.x, y - place.y) : Rgb{};
            const Rgb shown = pixelOf(surface, x, y);
            if (shown != expected) {
                // Stopping at the first difference gives one readable message where an assertion
                // per pixel could give hundreds of thousands.
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(shown.red) + "," + std::to_string(shown.green) + "," +
                       std::to_string(shown.blue) + ", not " + std::to_string(expected.red) + "," +
                       std::to_string(expected.green) + "," + std::to_string(expected.blue);
            }
        }
    }
    return "";
}

struct PictureCase {
    const char* name;
    // A function and not a page, so files are read while the test runs and not while the cases are
    // being registered at program start.
    PageBytes (*page)();
    int windowWidth;
    int windowHeight;
};

class WindowPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(WindowPictureTest, EqualsThePictureToolsPngPixelForPixel) {
    const PictureCase& testCase = GetParam();
    const PageBytes page = testCase.page();
    const WindowLayout layout = layoutIn(testCase.windowWidth, testCase.windowHeight);
    // A scale of 0 means a picture shrunk below its native size, which the tool's whole-number
    // scale cannot match.
    ASSERT_GT(layout.scale, 0);
    const std::vector<RgbPicture> expected = toolPictures(page, layout.scale);
    ASSERT_FALSE(expected.empty());
    // Indexed by frame: the tool's first frame is compared with the shown phase and its second
    // with the hidden one.
    const std::vector<BlinkPhase> phases = {BlinkPhase::shown, BlinkPhase::hidden};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        ASSERT_EQ(expected[frame].width, layout.picture.width);
        ASSERT_EQ(expected[frame].height, layout.picture.height);
        // A new picture and surface for each phase force a complete drawing, which is why exactly
        // one rectangle of the window's full size, bars included, is expected below.
        WindowPicture picture;
        SurfacePointer surface = windowSurface(testCase.windowWidth, testCase.windowHeight);
        const auto changed = picture.draw(*surface, page, phases[frame]);
        EXPECT_EQ(firstDifferentPixel(*surface, expected[frame], layout.picture), "")
            << "blink phase " << frame;
        ASSERT_EQ(changed.size(), 1U);
        EXPECT_EQ(changed[0].w, testCase.windowWidth);
        EXPECT_EQ(changed[0].h, testCase.windowHeight);
    }
}

PageBytes zor1() {
    return pictureFile("zor1.bin");
}
PageBytes zor2() {
    return pictureFile("zor2.bin");
}
PageBytes zor3() {
    return pictureFile("zor3.bin");
}

// The sizes cover bars on every side, at the sides only and above and below only: 800x600 leaves
// 40 and 30, 2400x1620 at scale 3 leaves 120 at each side, and 1440x1300 at scale 2 leaves 110
// above and below.
INSTANTIATE_TEST_SUITE_P(
    Pages, WindowPictureTest,
    ::testing::Values(PictureCase{"TitlePictureOnce", zor1, 720, 540},
                      PictureCase{"TitlePictureTwice", zor1, 1440, 1080},
                      PictureCase{"StoryPictureLetterboxed", zor2, 800, 600},
                      PictureCase{"ClosingPictureThriceWide", zor3, 2400, 1620},
                      PictureCase{"EveryGlyphAndColourOnce", everyGlyphAndColour, 720, 540},
                      PictureCase{"EveryGlyphAndColourTwiceTall", everyGlyphAndColour, 1440, 1300}),
    console::caseName);

// Drawing only the cells that changed, and showing only the rectangles it
// gives, leaves the window as a whole new drawing would.
TEST(WindowPictureChangeTest, TheChangedRectanglesShowTheNewPage) {
    const PageBytes before = pictureFile("zor2.bin");
    PageBytes after = before;
    // With cell 1234 below, the changes fall in five rows of 80: cells 0, 1 and 79 in the first,
    // 80 in the second, and the other three in rows of their own. The five rectangles expected
    // later match one for each such row.
    for (const int cell : {0, 1, 79, 80, 1000, 1999}) {
        after[static_cast<std::size_t>(cell) * 2] ^= 0x5A;
    }
    after[1234 * 2 + 1] = 0x9F;  // blinking bright white on blue
    constexpr int kWidth = 1440;
    constexpr int kHeight = 1080;

    WindowPicture picture;
    SurfacePointer window = windowSurface(kWidth, kHeight);
    picture.draw(*window, before, BlinkPhase::shown);
    // Plays the part of the screen: it starts as a copy of the first drawing and afterwards
    // receives only the rectangles that draw reports.
    SurfacePointer shown = windowSurface(kWidth, kHeight);
    SDL_BlitSurface(window.get(), nullptr, shown.get(), nullptr);
    EXPECT_TRUE(picture.shown().differsFrom(after, BlinkPhase::shown));
    const auto changed = picture.draw(*window, after, BlinkPhase::hidden);
    EXPECT_FALSE(picture.shown().differsFrom(after, BlinkPhase::hidden));
    // Cells 0 and 1 share row 1; 79 ends it.
    EXPECT_EQ(changed.size(), 5U);
    // Taken by value because SDL_BlitSurface writes the clipped rectangle back into its
    // destination argument.
    for (SDL_Rect rect : changed) {
        SDL_BlitSurface(window.get(), &rect, shown.get(), &rect);
    }

    // This picture has drawn nothing before, so it has no earlier page to compare with and draws
    // every cell.
    WindowPicture fresh;
    SurfacePointer whole = windowSurface(kWidth, kHeight);
    fresh.draw(*whole, after, BlinkPhase::hidden);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // ASSERT ends the test at the first mismatch; the loop covers over 1.5 million pixels.
            ASSERT_EQ(pixelOf(*shown, x, y), pixelOf(*whole, x, y)) << x << ", " << y;
        }
    }
}

TEST(WindowPictureChangeTest, BlinkingCellsAloneChangeWithThePhase) {
    PageBytes page{};
    page[500 * 2] = 'A';
    page[500 * 2 + 1] = 0x8E;  // blinking yellow on black
    page[501 * 2] = ' ';
    page[501 * 2 + 1] = 0x8E;  // blinking, but nothing to hide
    WindowPicture picture;
    SurfacePointer window = windowSurface(720, 540);
    picture.draw(*window, page, BlinkPhase::shown);
    EXPECT_TRUE(picture.shown().blinkShows());
    EXPECT_TRUE(picture.shown().differsFrom(page, BlinkPhase::hidden));
    // The page is the same as before, so the phase alone has to cause this change.
    EXPECT_EQ(picture.draw(*window, page, BlinkPhase::hidden).size(), 1U);

    // Now both blinking cells are blank. The blink attribute is still set, but neither phase looks
    // different, so no redraw is due when the phase turns.
    page[500 * 2] = ' ';
    picture.draw(*window, page, BlinkPhase::hidden);
    EXPECT_FALSE(picture.shown().blinkShows());
    EXPECT_FALSE(picture.shown().differsFrom(page, BlinkPhase::shown));
}

TEST(WindowPictureChangeTest, ANewSizeIsDrawnWhole) {
    const PageBytes page = pictureFile("zor1.bin");
    WindowPicture picture;
    SurfacePointer small = windowSurface(720, 540);
    picture.draw(*small, page, BlinkPhase::shown);
    SurfacePointer large = windowSurface(1440, 1080);
    // Page and phase are unchanged, so only the surface's new size can make the whole window count
    // as changed.
    const auto changed = picture.draw(*large, page, BlinkPhase::shown);
    ASSERT_EQ(changed.size(), 1U);
    EXPECT_EQ(changed[0].w, 1440);
    EXPECT_EQ(firstDifferentPixel(*large, toolPictures(page, 2)[0], layoutIn(1440, 1080).picture),
              "");
}

struct LayoutCase {
    const char* name;
    int width;
    int height;
    WindowLayout expected;
};

class WindowLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WindowLayoutTest, WholeTimesAt4To3InTheMiddle) {
    const LayoutCase& c = GetParam();
    const WindowLayout layout = layoutIn(c.width, c.height);
    EXPECT_EQ(layout.picture, c.expected.picture)
        << layout.picture.x << "," << layout.picture.y << " " << layout.picture.width << "x"
        << layout.picture.height;
    EXPECT_EQ(layout.scale, c.expected.scale);
}

// Bars are half the space left, rounded down: 2159 is one short of three times 720, so the scale
// is 2 and x is (2159 - 1440) / 2 = 359. Below native size the scale is 0 and the tighter side
// decides: height 539 gives width 718, which gives height 538. The smallest window still keeps one
// pixel each way.
INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowLayoutTest,
    ::testing::Values(LayoutCase{"Native", 720, 540, {{0, 0, 720, 540}, 1}},
                      LayoutCase{"BarsAllRound", 800, 600, {{40, 30, 720, 540}, 1}},
                      LayoutCase{"Twice", 1440, 1080, {{0, 0, 1440, 1080}, 2}},
                      LayoutCase{"TwiceOnAWideScreen", 1920, 1080, {{240, 0, 1440, 1080}, 2}},
                      LayoutCase{"TwiceOnATallScreen", 1440, 1500, {{0, 210, 1440, 1080}, 2}},
                      LayoutCase{"AlmostThrice", 2159, 1620, {{359, 270, 1440, 1080}, 2}},
                      LayoutCase{"Thrice", 2160, 1620, {{0, 0, 2160, 1620}, 3}},
                      LayoutCase{"ShrunkToTheWidth", 640, 540, {{0, 30, 640, 480}, 0}},
                      LayoutCase{"ShrunkToTheHeight", 720, 539, {{1, 0, 718, 538}, 0}},
                      LayoutCase{"Tiny", 4, 3, {{0, 0, 4, 3}, 0}},
                      LayoutCase{"OnePixel", 1, 1, {{0, 0, 1, 1}, 0}}),
    console::caseName);

}  // namespace
}  // namespace morrowg1::window
