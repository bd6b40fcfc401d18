// What the intro's frames cost on the terminal, to the byte: a step of the
// prompt's highlight and the load of each picture, in every colour mode.
// The figures are deterministic, so a change that costs more, or less, shows
// here and is looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/images/ScreenImageFormat.h"
#include "console/rendering/Presenter.h"
#include "tests/support/CaseName.h"
#include "tests/support/IntroTexts.h"
#include "tests/support/PageOnTerminal.h"
#include "tests/support/PromptFrame.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::console {
namespace {

constexpr TerminalCapabilities k16{ColourMode::Standard16, false, false, false, true};
constexpr TerminalCapabilities k256{ColourMode::Indexed256, false, false, false, true};
constexpr TerminalCapabilities kTrue{ColourMode::TrueColour, false, false, false, true};
constexpr TerminalCapabilities k16Runs{ColourMode::Standard16, true, true, true, true};
constexpr TerminalCapabilities k256Runs{ColourMode::Indexed256, true, true, true, true};
constexpr TerminalCapabilities kTrueRuns{ColourMode::TrueColour, true, true, true, true};

PageBytes builtPicture(const std::string& name) {
    std::ifstream file(std::string(MORROWG1_PICTURE_DIR) + "/" + name, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
    PageBytes page{};
    EXPECT_EQ(bytes.size(), ScreenImageHeader::kSize + kPageBytes) << name;
    if (bytes.size() == ScreenImageHeader::kSize + kPageBytes) {
        std::copy(bytes.begin() + ScreenImageHeader::kSize, bytes.end(), page.begin());
    }
    return page;
}

// A presenter, the page it draws and a terminal that is shown every frame, so
// that a budget is never met by bytes that draw the wrong thing.
class Drawing {
  public:
    explicit Drawing(TerminalCapabilities capabilities)
        : mode_(capabilities.colourMode), presenter_(capabilities) {}

    void load(const PageBytes& picture) {
        page_ = picture;
        presenter_.bytesChanged(0, kPageBytes);
    }
    void clear() {
        for (std::size_t index = 0; index < kCellCount; ++index) {
            page_[2 * index] = kBlankCharacter;
            page_[2 * index + 1] = 0x07;
        }
        presenter_.bytesChanged(0, kPageBytes);
    }
    // All 25 glyphs of the prompt as the shimmer draws them at the position
    // (its own test holds it to these rows), every glyph every time.
    void drawPrompt(int shimmerPosition) {
        putPromptFrame(page_, shimmerPosition);
        presenter_.bytesChanged(cellOffset(kPromptRow, 1), kPromptText.size() * kBytesPerCell);
    }
    void repaint() { presenter_.invalidate(); }

    std::size_t frameBytes() {
        const std::string bytes = presenter_.frame(page_, true, std::nullopt);
        terminal_.feed(bytes);
        EXPECT_EQ(firstDifferenceFromPage(terminal_, page_, mode_), "");
        return bytes.size();
    }

  private:
    ColourMode mode_;
    Presenter presenter_;
    PageBytes page_{};
    VirtualTerminal terminal_{kPageRows, kPageColumns};
};

// ---- A picture load ---------------------------------------------------------------

struct PictureBudget {
    const char* name;
    const char* picture;
    TerminalCapabilities capabilities;
    // The picture as the first frame, on a terminal nothing is known of (as
    // the intro's first picture, and every repaint).
    std::size_t firstFrameBytes;
    // The picture over a screen the presenter cleared, as after a wipe.
    std::size_t overClearedBytes;
};

void PrintTo(const PictureBudget& budget, std::ostream* out) {
    *out << budget.name;
}

constexpr PictureBudget kPictureBudgets[] = {
    {"Zor1Standard16", "zor1.bin", k16, 9988, 9223},
    {"Zor2Standard16", "zor2.bin", k16, 9026, 7135},
    {"Zor3Standard16", "zor3.bin", k16, 6455, 5655},
    {"Zor1Indexed256", "zor1.bin", k256, 16764, 15057},
    {"Zor2Indexed256", "zor2.bin", k256, 14519, 10182},
    {"Zor3Indexed256", "zor3.bin", k256, 8699, 7350},
    {"Zor1TrueColour", "zor1.bin", kTrue, 24216, 21458},
    {"Zor2TrueColour", "zor2.bin", kTrue, 19811, 12930},
    {"Zor3TrueColour", "zor3.bin", kTrue, 10671, 8700},
    {"Zor1Standard16EraseRepeat", "zor1.bin", k16Runs, 8964, 8308},
    {"Zor2Standard16EraseRepeat", "zor2.bin", k16Runs, 7710, 6119},
    {"Zor3Standard16EraseRepeat", "zor3.bin", k16Runs, 4081, 3559},
    {"Zor1Indexed256EraseRepeat", "zor1.bin", k256Runs, 15740, 14142},
    {"Zor2Indexed256EraseRepeat", "zor2.bin", k256Runs, 13203, 9166},
    {"Zor3Indexed256EraseRepeat", "zor3.bin", k256Runs, 6325, 5254},
    {"Zor1TrueColourEraseRepeat", "zor1.bin", kTrueRuns, 23192, 20543},
    {"Zor2TrueColourEraseRepeat", "zor2.bin", kTrueRuns, 18495, 11914},
    {"Zor3TrueColourEraseRepeat", "zor3.bin", kTrueRuns, 8297, 6604},
};

class PictureBudgetTest : public testing::TestWithParam<PictureBudget> {};

TEST_P(PictureBudgetTest, LoadCostsExactlyItsBudget) {
    const PictureBudget& budget = GetParam();
    const PageBytes picture = builtPicture(budget.picture);

    Drawing fresh(budget.capabilities);
    fresh.load(picture);
    EXPECT_EQ(fresh.frameBytes(), budget.firstFrameBytes);
    // A repaint costs what the first frame did.
    fresh.repaint();
    EXPECT_EQ(fresh.frameBytes(), budget.firstFrameBytes);

    Drawing cleared(budget.capabilities);
    cleared.clear();
    cleared.frameBytes();
    cleared.load(picture);
    EXPECT_EQ(cleared.frameBytes(), budget.overClearedBytes);
}

INSTANTIATE_TEST_SUITE_P(EveryPictureAndMode, PictureBudgetTest, testing::ValuesIn(kPictureBudgets),
                         caseName);

// ---- A step of the prompt's highlight ----------------------------------------------
// Over the first picture, as the intro shows it. Every step redraws all 25
// glyphs, four of which change colour; the steps near the ends cost less or
// more than those in the middle, and the dwells at the ends draw nothing new.

struct ShimmerBudget {
    const char* name;
    TerminalCapabilities capabilities;
    // The first prompt frame, the highlight on glyph 1.
    std::size_t firstPromptBytes;
    // Every step from position 3 to 4 up to 22 to 23, rightwards.
    std::size_t rightwardStepBytes;
    // Every step from position 23 to 22 down to 6 to 5, leftwards.
    std::size_t leftwardStepBytes;
    // All 46 steps of a sweep there and back, 2 to 24 and 23 to 1.
    std::size_t sweepBytes;
};

void PrintTo(const ShimmerBudget& budget, std::ostream* out) {
    *out << budget.name;
}

constexpr ShimmerBudget kShimmerBudgets[] = {
    {"Standard16", k16, 45, 27, 28, 1229},
    {"Indexed256", k256, 63, 51, 52, 2303},
    {"TrueColour", kTrue, 84, 80, 81, 3600},
    // Neither ECH nor REP has a run to take in the prompt.
    {"Standard16EraseRepeat", k16Runs, 45, 27, 28, 1229},
};

class ShimmerBudgetTest : public testing::TestWithParam<ShimmerBudget> {};

TEST_P(ShimmerBudgetTest, StepsCostExactlyTheirBudget) {
    const ShimmerBudget& budget = GetParam();
    Drawing drawing(budget.capabilities);
    drawing.load(builtPicture("zor1.bin"));
    drawing.frameBytes();
    drawing.drawPrompt(1);
    EXPECT_EQ(drawing.frameBytes(), budget.firstPromptBytes);

    std::size_t sweepBytes = 0;
    const auto step = [&](int position, bool middle, std::size_t middleBytes) {
        drawing.drawPrompt(position);
        const std::size_t bytes = drawing.frameBytes();
        if (middle) {
            EXPECT_EQ(bytes, middleBytes) << "step to position " << position;
        }
        sweepBytes += bytes;
    };
    for (int position = 2; position <= 24; ++position) {
        step(position, position >= 4 && position <= 23, budget.rightwardStepBytes);
    }
    for (int position = 23; position >= 1; --position) {
        step(position, position >= 5 && position <= 22, budget.leftwardStepBytes);
    }
    EXPECT_EQ(sweepBytes, budget.sweepBytes);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ShimmerBudgetTest, testing::ValuesIn(kShimmerBudgets),
                         caseName);

}  // namespace
}  // namespace morrowg1::console
