/*
 * Holds the story pages and credits as constant tables and literals, handed out as views that stay
 * valid for the whole run.
 */
#include "intro/StoryTexts.h"

#include <array>

namespace morrowg1::intro {

namespace {

// Rows and widths must stay inside kTextBox, or the wipe between the pages leaves letters behind.
// The longest lines have 26 characters, so from column 28 they end at 53, within the box's 56. The
// leading spaces of the first line are part of its text and indent it to column 31.
constexpr std::array<StoryLine, 12> kStoryPageOne = {{
    {12, "   Welcome, welcome. I see"},
    {13, "we've got some new ones"},
    {14, "today. Good. You should"},
    {15, "consider youselves very"},
    {16, "lucky to have this"},
    {17, "opportunity. Let yourself"},
    {18, "be swept into a strange"},
    {19, "land, filled with mystical"},
    {20, "beasts and magical"},
    {21, "creatures. A land where"},
    {22, "demons rule and where evil"},
    {23, "lurks behind every shadow."},
}};

constexpr std::array<StoryLine, 10> kStoryPageTwo = {{
    {12, "None are safe here in this"},
    {13, "land. Many a better man"},
    {14, "than you have entered and"},
    {15, "very few came back to tell"},
    {16, "the tale. A very strange"},
    {17, "place indeed yes...Prepare"},
    {18, "yourselves for a true"},
    {19, "challenge, prepare"},
    {20, "yourselves to enter the"},
    {21, "Morrowgloom."},
}};

}  // namespace

std::span<const StoryLine> storyPageOne() {
    return kStoryPageOne;
}
std::span<const StoryLine> storyPageTwo() {
    return kStoryPageTwo;
}

std::string_view firstCreditLine() {
    return "ANSi by Quelt, coded and composed by Brennock.";
}
std::string_view secondCreditLine() {
    return "This has been a HeXu production (7/1/93)";
}

}  // namespace morrowg1::intro
