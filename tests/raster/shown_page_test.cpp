// What a kept picture last showed decides what the next frame draws: only
// the cells that change, the blinking ones when the phase does, and nothing
// for a blink that nobody can see.
#include <gtest/gtest.h>

#include <cstddef>

#include "raster/ShownPage.h"
#include "tests/support/PageCells.h"

namespace morrowg1::raster {
namespace {

using console::Attribute;
using console::PageBytes;

constexpr Attribute kWhiteOnBlack = 0x0F;
constexpr Attribute kBlinkingWhiteOnRed = 0xCF;
constexpr Attribute kBlinkingRedOnRed = 0xC4;

PageBytes pageWith(std::uint8_t code, Attribute attribute) {
    PageBytes page{};
    console::putCell(page, 1, 1, code, kWhiteOnBlack);
    console::putCell(page, 2, 5, code, attribute);
    return page;
}

const std::size_t kBlinkingCell = console::cellIndex(2, 5);

TEST(ShownPageTest, WhileNothingIsShownEveryCellIsDrawn) {
    const ShownPage shown;
    const PageBytes page{};
    EXPECT_TRUE(shown.differsFrom(page, BlinkPhase::shown));
    for (std::size_t index = 0; index < console::kCellCount; ++index) {
        ASSERT_TRUE(shown.cellChanged(index, page, BlinkPhase::shown)) << index;
    }
}

TEST(ShownPageTest, OnlyTheCellsThatChangedAreDrawnAgain) {
    ShownPage shown;
    const PageBytes before = pageWith('A', kWhiteOnBlack);
    shown.drawn(before, BlinkPhase::shown);
    const PageBytes after = pageWith('B', kWhiteOnBlack);
    EXPECT_FALSE(shown.differsFrom(before, BlinkPhase::shown));
    EXPECT_TRUE(shown.differsFrom(after, BlinkPhase::shown));
    for (std::size_t index = 0; index < console::kCellCount; ++index) {
        const bool changed = index == 0 || index == kBlinkingCell;
        ASSERT_EQ(shown.cellChanged(index, after, BlinkPhase::shown), changed) << index;
    }
}

TEST(ShownPageTest, APhaseChangeRedrawsOnlyBlinkingCells) {
    ShownPage shown;
    const PageBytes page = pageWith('A', kBlinkingWhiteOnRed);
    shown.drawn(page, BlinkPhase::shown);
    EXPECT_TRUE(shown.blinkShows());
    EXPECT_TRUE(shown.differsFrom(page, BlinkPhase::hidden));
    for (std::size_t index = 0; index < console::kCellCount; ++index) {
        ASSERT_EQ(shown.cellChanged(index, page, BlinkPhase::hidden), index == kBlinkingCell)
            << index;
    }
}

TEST(ShownPageTest, ABlinkNobodyCanSeeNeedsNoFrame) {
    ShownPage shown;
    const PageBytes page = pageWith('A', kBlinkingRedOnRed);
    shown.drawn(page, BlinkPhase::shown);
    EXPECT_FALSE(shown.blinkShows());
    EXPECT_FALSE(shown.differsFrom(page, BlinkPhase::hidden));
}

TEST(ShownPageTest, AfterForgettingItDrawsWhole) {
    ShownPage shown;
    const PageBytes page = pageWith('A', kWhiteOnBlack);
    shown.drawn(page, BlinkPhase::shown);
    shown.forget();
    EXPECT_TRUE(shown.differsFrom(page, BlinkPhase::shown));
    EXPECT_TRUE(shown.cellChanged(console::kCellCount - 1, page, BlinkPhase::shown));
}

}  // namespace
}  // namespace morrowg1::raster
