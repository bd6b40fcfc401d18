// The pages the intro shows at its waits, built from its pictures and
// texts, in every way each may show: the colour the first prompt left set
// (dark grey or bright white) and the prompt's sweep.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "console/page/PageLayout.h"

namespace morrowg1::e2e {

inline constexpr std::uint8_t kPromptColours[] = {7, 8, 15};
inline constexpr std::uint8_t kTextColours[] = {8, 15};

enum class IntroStage { Title, StoryPageOne, StoryPageTwo, ClosingPicture, Credits };

// textColour: the colour of the wipes, the story and the credits.
std::vector<console::PageBytes> pagesOf(IntroStage stage, std::uint8_t textColour,
                                        const std::filesystem::path& pictureDirectory);

}  // namespace morrowg1::e2e
