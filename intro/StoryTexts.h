// The story told over the second picture and the credits, as data.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace morrowg1::intro {

// Every story line starts at this column.
inline constexpr std::int16_t kStoryColumn = 28;

struct StoryLine {
    std::int16_t row;
    std::string_view text;
};

std::span<const StoryLine> storyPageOne();
std::span<const StoryLine> storyPageTwo();

std::string_view firstCreditLine();
std::string_view secondCreditLine();

}  // namespace morrowg1::intro
