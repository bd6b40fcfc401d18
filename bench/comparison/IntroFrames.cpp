/*
 * Plays the intro without a terminal and records the page each time a frame would be shown.
 * FrameRecorder listens to the TextScreen's changes, and CountedPolls stands in for the keyboard,
 * cutting a frame at each poll and delivering a key after a set number of them. recordIntroFrames
 * drives the stages in order and announces each to the recorder first, so that every frame carries
 * the stage that drew it.
 */
#include "bench/comparison/IntroFrames.h"

#include <array>
#include <stdexcept>
#include <string>

#include "console/errors/ErrorStop.h"
#include "console/images/ScreenImage.h"
#include "console/keys/KeyPoll.h"
#include "console/page/PageListener.h"
#include "console/page/TextScreen.h"
#include "intro/IntroSequence.h"
#include "intro/PromptShimmer.h"
#include "platform/PosixPictureSource.h"

namespace morrowg1::bench {

namespace {

using console::KeyString;
using console::PageBytes;
using console::TextScreen;

// Takes a frame whenever the console would show one.
class FrameRecorder final : public console::PageListener {
  public:
    // Needed before the first cut that finds a change, since cut reads the page through this
    // pointer.
    void watch(const TextScreen& screen) { screen_ = &screen; }
    void enter(Stage stage) {
        // Cut before the stage changes, so that what is still pending counts for the stage that
        // drew it.
        cut();
        stage_ = stage;
    }
    void cut() {
        // The count starts again even when nothing changed, so a poll also begins a new frame's
        // worth of printing.
        printedSinceFrame_ = 0;
        if (changed_) {
            frames.push_back(IntroFrame{stage_, screen_->page()});
            changed_ = false;
        }
    }

    void firstUse() override {}
    void bytesChanged(std::size_t, std::size_t) override { changed_ = true; }
    void rowsScrolled(int, int) override { changed_ = true; }
    void charactersPrinted(std::size_t count) override {
        printedSinceFrame_ += count;
        // Printing 60 cells and then 10 reaches 70 and cuts a frame; the 3 beyond 67 are not
        // carried over.
        if (printedSinceFrame_ >= kPrintedCellsPerFrame) {
            cut();
        }
    }

    std::vector<IntroFrame> frames;

  private:
    const TextScreen* screen_ = nullptr;
    Stage stage_ = Stage::FirstPicture;
    std::size_t printedSinceFrame_ = 0;
    bool changed_ = false;
};

// A frame at every poll, and a key after the given number of polls.
class CountedPolls final : public console::KeyPoll {
  public:
    explicit CountedPolls(FrameRecorder& recorder) : recorder_(recorder) {}
    void keyAfter(int polls) { pollsLeft_ = polls; }

    // After keyAfter(3) two polls return an empty string and the third a space. Later polls go on
    // returning a space until keyAfter is called again.
    KeyString pollKey() override {
        recorder_.cut();
        if (--pollsLeft_ > 0) {
            return {};
        }
        KeyString key;
        key.push_back(' ');
        return key;
    }

  private:
    FrameRecorder& recorder_;
    int pollsLeft_ = 1;
};

// Turns a failed picture load into an exception, so that the recording ends rather than going on
// with an incomplete page.
class FailingStop final : public console::ErrorStop {
  public:
    [[noreturn]] void stopWithError(int errorNumber, console::ErrorLocation) override {
        throw std::runtime_error("a picture could not be loaded: error " +
                                 std::to_string(errorNumber));
    }
};

class PictureServices final : public intro::IntroServices {
  public:
    PictureServices(TextScreen& screen, console::ErrorStop& stop) : screen_(screen), stop_(stop) {}
    void loadScreenImage(std::string_view fileName, std::source_location caller) override {
        console::loadScreenImage(screen_, pictures_, stop_, fileName, caller);
    }
    [[noreturn]] void endProgram() override { throw std::logic_error("the intro never ends here"); }

  private:
    TextScreen& screen_;
    console::ErrorStop& stop_;
    platform::PosixPictureSource pictures_;
};

}  // namespace

std::string_view stageName(Stage stage) {
    // Indexed by the enum's value, so the order must match Stage and a new stage needs a name here
    // and a higher kStageCount.
    static constexpr std::array<std::string_view, kStageCount> kNames = {
        "picture 1 onto the shell's screen",
        "shimmer frame, mean",
        "wipe of picture 1",
        "picture 2 after the wipe",
        "story page 1",
        "box wipe and story page 2",
        "wipe of picture 2",
        "picture 3 after wipe and clear",
        "wipe of picture 3",
        "credits after wipe and clear",
        "shimmer frame under the credits, mean",
    };
    return kNames[static_cast<std::size_t>(stage)];
}

// The stages as the intro runs them, the file names relative to the folder.
std::vector<IntroFrame> recordIntroFrames(const std::filesystem::path& pictureFolder,
                                          int shimmerFrames) {
    // The working directory belongs to the whole process, so nothing else should resolve relative
    // paths while the recording runs.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(pictureFolder);
    FrameRecorder recorder;
    FailingStop stop;
    TextScreen screen(stop, recorder);
    // The screen needs the recorder when it is built, so the recorder learns of the screen only
    // afterwards.
    recorder.watch(screen);
    CountedPolls polls(recorder);
    PictureServices services(screen, stop);
    intro::IntroStages stages(screen, polls, services);
    intro::IntroState state;
    state.promptGlyphs.fill();
    const auto shimmer = [&] {
        // One poll more than the frames asked for, as the last one delivers the key: for 3 frames,
        // three polls come back empty and the fourth ends the shimmer.
        polls.keyAfter(shimmerFrames + 1);
        // Both shimmers share this state, so the key that ended the first must be cleared and the
        // direction set back before the second.
        state.keyString.clear();
        state.shimmerDir = intro::kSweepRightwards;
        intro::PromptShimmer<TextScreen>(screen, polls, state).run();
    };

    recorder.enter(Stage::FirstPicture);
    services.loadScreenImage("zor1.bin", std::source_location::current());
    recorder.enter(Stage::Shimmer);
    shimmer();
    recorder.enter(Stage::FirstWipe);
    stages.wipeScreen();
    recorder.enter(Stage::SecondPicture);
    services.loadScreenImage("zor2.bin", std::source_location::current());
    recorder.enter(Stage::StoryPageOne);
    stages.printStoryPage(intro::storyPageOne());
    recorder.enter(Stage::StoryPageTwo);
    stages.wipeTextBox();
    stages.printStoryPage(intro::storyPageTwo());
    recorder.enter(Stage::SecondWipe);
    stages.wipeScreen();
    recorder.enter(Stage::ThirdPicture);
    screen.clearScreen();
    services.loadScreenImage("zor3.bin", std::source_location::current());
    recorder.enter(Stage::ThirdWipe);
    stages.wipeScreen();
    recorder.enter(Stage::Credits);
    screen.clearScreen();
    stages.printCredits();
    recorder.enter(Stage::ShimmerUnderCredits);
    shimmer();
    // No further enter follows, so the last pending change is cut here.
    recorder.cut();

    std::filesystem::current_path(before);
    return std::move(recorder.frames);
}

}  // namespace morrowg1::bench
