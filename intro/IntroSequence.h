// The program's main routine: the 19 stages of the intro, one after another.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

#include "console/keys/KeyPoll.h"
#include "console/page/TextScreen.h"
#include "intro/PromptShimmer.h"
#include "intro/StoryTexts.h"

namespace morrowg1::intro {

// The pictures, in the order the intro shows them.
inline constexpr std::string_view kFirstPicture = "zor1.bin";
inline constexpr std::string_view kSecondPicture = "zor2.bin";
inline constexpr std::string_view kThirdPicture = "zor3.bin";
inline constexpr std::array<std::string_view, 3> kPictureFiles = {kFirstPicture, kSecondPicture,
                                                                  kThirdPicture};

// What the stages need from the console besides the page and the keys.
class IntroServices {
  public:
    virtual ~IntroServices() = default;
    // Fills the page from the named image file, or stops the program.
    virtual void loadScreenImage(std::string_view fileName, std::source_location caller) = 0;
    [[noreturn]] virtual void endProgram() = 0;
};

// Cell-by-cell wipes cover a rectangle, rows and columns inclusive.
struct WipeArea {
    std::int16_t firstRow;
    std::int16_t lastRow;
    std::int16_t firstColumn;
    std::int16_t lastColumn;
};

inline constexpr WipeArea kWholeScreen{1, 25, 1, 80};
// Every cell either story page writes, with room to spare on both sides.
inline constexpr WipeArea kTextBox{12, 23, 26, 56};

// The stages and the steps they are made of. It never sets a colour: what
// it draws between the two shimmer runs takes the colour the first one left.
class IntroStages {
  public:
    IntroStages(console::TextScreen& screen, console::KeyPoll& keys, IntroServices& services);

    // Stages 1 to 19. The last one ends the program, so this returns only
    // when the services' ending does.
    void run();

    void waitForKey();
    void wipeScreen();
    void wipeTextBox();
    void printStoryPage(std::span<const StoryLine> page);
    void printCredits();
    // Empties the key string and turns the sweep rightwards; the position
    // carries over from the run before.
    void runPromptShimmer();

    const IntroState& state() const { return state_; }

  private:
    void wipe(const WipeArea& area);

    console::TextScreen& screen_;
    console::KeyPoll& keys_;
    IntroServices& services_;
    IntroState state_;
};

// The program's main routine: runs the intro and ends the program through
// the services.
[[noreturn]] void IntroSequence(console::TextScreen& screen, console::KeyPoll& keys,
                                IntroServices& services);

}  // namespace morrowg1::intro
