// What the intro writes, letter for letter, for tests to expect on the page
// and on the terminal.
#pragma once

#include <array>
#include <string_view>

namespace morrowg1::console {

// Where the story text begins; both pages of it share this corner.
inline constexpr int kStoryTopRow = 12;
inline constexpr int kStoryColumn = 28;
// One entry for each line. The three leading spaces, the spelling and the punctuation all count in
// a comparison.
inline constexpr std::array<std::string_view, 12> kStoryPageOne = {
    "   Welcome, welcome. I see", "we've got some new ones",    "today. Good. You should",
    "consider youselves very",    "lucky to have this",         "opportunity. Let yourself",
    "be swept into a strange",    "land, filled with mystical", "beasts and magical",
    "creatures. A land where",    "demons rule and where evil", "lurks behind every shadow.",
};
// The size has to follow the number of lines: one too large would compile and leave empty lines at
// the end.
inline constexpr std::array<std::string_view, 10> kStoryPageTwo = {
    "None are safe here in this", "land. Many a better man",
    "than you have entered and",  "very few came back to tell",
    "the tale. A very strange",   "place indeed yes...Prepare",
    "yourselves for a true",      "challenge, prepare",
    "yourselves to enter the",    "Morrowgloom.",
};
inline constexpr std::string_view kFirstCredit = "ANSi by Quelt, coded and composed by Brennock.";
inline constexpr std::string_view kSecondCredit = "This has been a HeXu production (7/1/93)";

// With one line to a row from row 12, the twelve lines of the first page end on this row too.
inline constexpr int kPromptRow = 23;
inline constexpr std::string_view kPromptText = "Press any key to continue";

}  // namespace morrowg1::console
