// The page sequences the intro really draws, cut into frames as the console
// shows them: one at every key poll, and one for every frame's worth of
// printed cells while a wipe or a story page is drawn.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "console/page/PageLayout.h"

namespace morrowg1::bench {

// The parts of the intro that the comparison reports one by one, in the
// order they come.
enum class Stage {
    FirstPicture,
    Shimmer,
    FirstWipe,
    SecondPicture,
    StoryPageOne,
    StoryPageTwo,
    SecondWipe,
    ThirdPicture,
    ThirdWipe,
    Credits,
    ShimmerUnderCredits,
};
inline constexpr std::size_t kStageCount = 11;

std::string_view stageName(Stage stage);

struct IntroFrame {
    Stage stage;
    console::PageBytes page;
};

// At 60 frames a second and 4000 printed cells a second, the pace a wipe
// keeps.
inline constexpr std::size_t kPrintedCellsPerFrame = 67;

// The whole intro from the pictures in the folder, each shimmer run for
// this many frames. Only frames that change the page are kept.
std::vector<IntroFrame> recordIntroFrames(const std::filesystem::path& pictureFolder,
                                          int shimmerFrames);

}  // namespace morrowg1::bench
