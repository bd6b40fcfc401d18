// Where show's page stands on a picture, key by key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys/KeyString.h"
#include "tests/support/CaseName.h"
#include "tools/picture/PictureScroll.h"

namespace morrowg1::picture {
namespace {

using console::extendedKey;
using console::KeyString;

// The numbers are the PC's scan codes for the cursor keys, which extendedKey turns into the key
// strings that press takes.
const KeyString kUp = extendedKey(72);
const KeyString kDown = extendedKey(80);
const KeyString kPageUp = extendedKey(73);
const KeyString kPageDown = extendedKey(81);
const KeyString kLeft = extendedKey(75);
const KeyString kRight = extendedKey(77);
const KeyString kHome = extendedKey(71);
const KeyString kEnd = extendedKey(79);

// One key, what press must answer to it, and where the page's top left corner stands afterwards,
// counted from 0 in rows and columns of the picture.
struct Step {
    KeyString key;
    ScrollAction action;
    int top;
    int left;
};

// The steps share one scroll, so each starts where the one before it ended; a step put in between
// shifts the positions expected after it.
struct ScrollCase {
    std::string name;
    int width;
    int height;
    std::vector<Step> steps;
};

class PictureScrollTest : public testing::TestWithParam<ScrollCase> {};

// Failures are not fatal here, and the step number tells which key of the list went wrong first;
// later ones may only follow from it.
TEST_P(PictureScrollTest, MovesAsAViewerDoes) {
    PictureScroll scroll(GetParam().width, GetParam().height);
    int step = 0;
    for (const Step& expected : GetParam().steps) {
        EXPECT_EQ(scroll.press(expected.key), expected.action) << "step " << step;
        EXPECT_EQ(scroll.top(), expected.top) << "step " << step;
        EXPECT_EQ(scroll.left(), expected.left) << "step " << step;
        ++step;
    }
}

// The page stops at the picture's edge. With 60 rows the last top is 60 - 25 = 35, so a page down
// from 26 gives 35 and not 51. With 202 columns the last left is 202 - 80 = 122, reached from 120
// by a step of 40 cut short. Once there, the same key answers stayed. Where there is something to
// scroll only q, Escape and Ctrl-C leave, while x does nothing; a picture that fits the page is
// left at x or even an arrow key.
INSTANTIATE_TEST_SUITE_P(
    Keys, PictureScrollTest,
    testing::Values(
        ScrollCase{"TallByRowsAndPages",
                   80,
                   60,
                   {{kUp, ScrollAction::stayed, 0, 0},
                    {kDown, ScrollAction::moved, 1, 0},
                    {kPageDown, ScrollAction::moved, 26, 0},
                    {kPageDown, ScrollAction::moved, 35, 0},
                    {kDown, ScrollAction::stayed, 35, 0},
                    {kPageUp, ScrollAction::moved, 10, 0},
                    {kHome, ScrollAction::moved, 0, 0},
                    {kEnd, ScrollAction::moved, 35, 0},
                    {" ", ScrollAction::stayed, 35, 0},
                    {kRight, ScrollAction::stayed, 35, 0},
                    {"x", ScrollAction::stayed, 35, 0},
                    {"q", ScrollAction::leave, 35, 0}}},
        ScrollCase{"WideByHalfPages",
                   202,
                   25,
                   {{kRight, ScrollAction::moved, 0, 40},
                    {kRight, ScrollAction::moved, 0, 80},
                    {kRight, ScrollAction::moved, 0, 120},
                    {kRight, ScrollAction::moved, 0, 122},
                    {kDown, ScrollAction::stayed, 0, 122},
                    {kLeft, ScrollAction::moved, 0, 82},
                    {kHome, ScrollAction::moved, 0, 0},
                    {"\x1b", ScrollAction::leave, 0, 0}}},
        ScrollCase{"SpaceIsAPage",
                   80,
                   100,
                   {{" ", ScrollAction::moved, 25, 0}, {"\x03", ScrollAction::leave, 25, 0}}},
        ScrollCase{"FittingLeavesAtAnyKey", 80, 25, {{kDown, ScrollAction::leave, 0, 0}}},
        ScrollCase{"SmallLeavesAtAnyKey", 10, 3, {{"x", ScrollAction::leave, 0, 0}}}),
    console::caseName);

}  // namespace
}  // namespace morrowg1::picture
