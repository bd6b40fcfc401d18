/*
 * Plays the intro as one straight line of steps: load a picture, wait for a key, wipe, go on. The
 * steps share one IntroState, whose key string both the shimmer and waitForKey empty before
 * polling, and whose shimmer position outlives the first run. IntroSequence builds the stages and
 * relies on the services to end the program.
 */
#include "intro/IntroSequence.h"

#include <exception>

namespace morrowg1::intro {

namespace {

constexpr std::string_view kWipeCharacter = " ";

}  // namespace

IntroStages::IntroStages(console::TextScreen& screen, console::KeyPoll& keys,
                         IntroServices& services)
    : screen_(screen), keys_(keys), services_(services) {}

void IntroStages::run() {
    services_.loadScreenImage(kFirstPicture, std::source_location::current());
    // Must come before the first shimmer: unfilled slots are empty strings and the prompt would
    // not show.
    state_.promptGlyphs.fill();
    runPromptShimmer();
    wipeScreen();
    services_.loadScreenImage(kSecondPicture, std::source_location::current());
    printStoryPage(storyPageOne());
    waitForKey();
    // Page two has 10 lines against 12, so without this wipe rows 22 and 23 of page one would stay
    // on screen.
    wipeTextBox();
    printStoryPage(storyPageTwo());
    waitForKey();
    wipeScreen();
    screen_.clearScreen();
    services_.loadScreenImage(kThirdPicture, std::source_location::current());
    waitForKey();
    wipeScreen();
    screen_.clearScreen();
    printCredits();
    runPromptShimmer();
    services_.endProgram();
}

void IntroStages::waitForKey() {
    // The key that ended the wait before is still in the string; left there, the loop would not
    // poll at all.
    state_.keyString.clear();
    while (state_.keyString.empty()) {
        state_.keyString = keys_.pollKey();
    }
}

void IntroStages::wipeScreen() {
    wipe(kWholeScreen);
}

void IntroStages::wipeTextBox() {
    wipe(kTextBox);
}

// The cursor is placed before every cell, so the sweep costs one placement
// and one print per cell.
void IntroStages::wipe(const WipeArea& area) {
    // Both bounds are inclusive: kTextBox takes 12 rows of 31 columns, 372 cells, and kWholeScreen
    // 2000.
    for (std::int16_t row = area.firstRow; row <= area.lastRow; ++row) {
        for (std::int16_t column = area.firstColumn; column <= area.lastColumn; ++column) {
            screen_.placeCursor(row, column);
            screen_.printText(kWipeCharacter);
        }
    }
}

void IntroStages::printStoryPage(std::span<const StoryLine> page) {
    for (const StoryLine& line : page) {
        screen_.placeCursor(line.row, kStoryColumn);
        screen_.printLine(line.text);
    }
}

// From where the clear left the cursor: the credits on rows 1 and 3.
void IntroStages::printCredits() {
    screen_.printLine(firstCreditLine());
    screen_.printLine("");
    screen_.printLine(secondCreditLine());
    screen_.printLine("");
}

void IntroStages::runPromptShimmer() {
    state_.keyString.clear();
    // A first run that stopped at position 10 makes this one start by drawing position 11.
    state_.shimmerDir = kSweepRightwards;
    PromptShimmer shimmer(screen_, keys_, state_);
    shimmer.run();
}

void IntroSequence(console::TextScreen& screen, console::KeyPoll& keys, IntroServices& services) {
    IntroStages stages(screen, keys, services);
    stages.run();
    // The services' ending unwinds past this point; reaching it is a bug.
    std::terminate();
}

}  // namespace morrowg1::intro
