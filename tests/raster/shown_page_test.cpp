// What a kept picture last showed decides what the next frame draws: only
// the cells that change, the blinking ones when the phase does, and nothing
// for a blink that nobody can see.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "raster/ShownPage.h"
#include "tests/support/CaseName.h"
#include "tests/support/PageCells.h"

namespace morrowg1::raster {
namespace {

constexpr console::Attribute kWhiteOnBlack = 0x0F;
constexpr console::Attribute kBlinkingWhiteOnRed = 0xCF;
constexpr console::Attribute kBlinkingRedOnRed = 0xC4;
const std::size_t kSecondCell = console::cellIndex(2, 5);

// The glyph at the top left in white on black, and again at row 2, column 5
// in the attribute.
console::PageBytes twoCells(std::uint8_t code, console::Attribute attribute) {
    console::PageBytes page{};
    console::putCell(page, 1, 1, code, kWhiteOnBlack);
    console::putCell(page, 2, 5, code, attribute);
    return page;
}

std::vector<std::size_t> cellsToDraw(const ShownPage& shown, const console::PageBytes& page,
                                     BlinkPhase phase) {
    std::vector<std::size_t> cells;
    for (std::size_t index = 0; index < console::kCellCount; ++index) {
        if (shown.cellChanged(index, page, phase)) {
            cells.push_back(index);
        }
    }
    return cells;
}

TEST(ShownPageTest, WhileNothingIsShownEveryCellIsDrawn) {
    const ShownPage shown;
    const console::PageBytes page{};
    EXPECT_TRUE(shown.differsFrom(page, BlinkPhase::shown));
    EXPECT_EQ(cellsToDraw(shown, page, BlinkPhase::shown).size(), console::kCellCount);
}

TEST(ShownPageTest, OnlyTheCellsThatChangedAreDrawnAgain) {
    ShownPage shown;
    const console::PageBytes before = twoCells('A', kWhiteOnBlack);
    shown.drawn(before, BlinkPhase::shown);
    const console::PageBytes after = twoCells('B', kWhiteOnBlack);
    EXPECT_FALSE(shown.differsFrom(before, BlinkPhase::shown));
    EXPECT_TRUE(shown.differsFrom(after, BlinkPhase::shown));
    EXPECT_EQ(cellsToDraw(shown, after, BlinkPhase::shown),
              (std::vector<std::size_t>{0, kSecondCell}));
}

struct PhaseCase {
    const char* name;
    console::Attribute attribute;
    bool blinkShows;
    std::vector<std::size_t> cellsToDraw;
};

class PhaseChangeTest : public ::testing::TestWithParam<PhaseCase> {};

// A blink drawn in its background colour needs no frame of its own, but
// its cell is drawn again with the others in a frame that comes anyway.
TEST_P(PhaseChangeTest, NeedsAFrameOnlyWhereTheBlinkShows) {
    ShownPage shown;
    const console::PageBytes page = twoCells('A', GetParam().attribute);
    shown.drawn(page, BlinkPhase::shown);
    EXPECT_EQ(shown.blinkShows(), GetParam().blinkShows);
    EXPECT_EQ(shown.differsFrom(page, BlinkPhase::hidden), GetParam().blinkShows);
    EXPECT_EQ(cellsToDraw(shown, page, BlinkPhase::hidden), GetParam().cellsToDraw);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, PhaseChangeTest,
    ::testing::Values(PhaseCase{"Blinking", kBlinkingWhiteOnRed, true, {kSecondCell}},
                      PhaseCase{"BlinkingUnseen", kBlinkingRedOnRed, false, {kSecondCell}},
                      PhaseCase{"Steady", kWhiteOnBlack, false, {}}),
    console::caseName);

TEST(ShownPageTest, AfterForgettingItDrawsWhole) {
    ShownPage shown;
    const console::PageBytes page = twoCells('A', kWhiteOnBlack);
    shown.drawn(page, BlinkPhase::shown);
    shown.forget();
    EXPECT_TRUE(shown.differsFrom(page, BlinkPhase::shown));
    EXPECT_EQ(cellsToDraw(shown, page, BlinkPhase::shown).size(), console::kCellCount);
}

}  // namespace
}  // namespace morrowg1::raster
