// morrowg1-intro-snapshot: the page as the intro shows it at one of its
// waits for a key, as a screen image file, for pictures of the intro that
// need no terminal.
//   morrowg1-intro-snapshot WAIT OUT
// The intro runs in memory over the pictures in the current folder, a key
// answering every wait at once, until its WAITth wait (1 the title, 2 and 3
// the story pages, 4 the closing picture, 5 the credits).
#include <charconv>
#include <iostream>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "console/errors/ErrorTexts.h"
#include "console/images/ScreenImage.h"
#include "console/keys/KeyPoll.h"
#include "console/page/PageListener.h"
#include "console/page/TextScreen.h"
#include "intro/IntroSequence.h"
#include "platform/PosixPictureSource.h"
#include "tools/picture/ImageFile.h"
#include "tools/picture/OutputFile.h"

namespace {

using morrowg1::console::ErrorLocation;
using morrowg1::console::KeyString;
using morrowg1::console::PageBytes;
using morrowg1::console::TextScreen;

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// How the run leaves the intro, by throwing through its stages.
struct WaitReached {
    PageBytes page;
};
struct IntroEnded {};
struct IntroStopped {
    int errorNumber;
};

class StopByThrowing final : public morrowg1::console::ErrorStop {
  public:
    [[noreturn]] void stopWithError(int errorNumber, ErrorLocation) override {
        throw IntroStopped{errorNumber};
    }
};

// Answers every poll with a key, so each wait polls once.
class KeyAtEveryWait final : public morrowg1::console::KeyPoll {
  public:
    KeyAtEveryWait(const TextScreen& screen, int wantedWait)
        : screen_(screen), wantedWait_(wantedWait) {}

    KeyString pollKey() override {
        if (++waits_ == wantedWait_) {
            throw WaitReached{screen_.page()};
        }
        return morrowg1::console::characterKey(' ');
    }

  private:
    const TextScreen& screen_;
    int wantedWait_;
    int waits_ = 0;
};

class PicturesHere final : public morrowg1::intro::IntroServices {
  public:
    PicturesHere(TextScreen& screen, morrowg1::console::ErrorStop& errorStop)
        : screen_(screen), errorStop_(errorStop) {}

    void loadScreenImage(std::string_view fileName, std::source_location caller) override {
        morrowg1::console::loadScreenImage(screen_, pictures_, errorStop_, fileName, caller);
    }
    [[noreturn]] void endProgram() override { throw IntroEnded{}; }

  private:
    TextScreen& screen_;
    morrowg1::console::ErrorStop& errorStop_;
    morrowg1::platform::PosixPictureSource pictures_;
};

int fail(const std::string& message, int status = kExitFailure) {
    std::cerr << "morrowg1-intro-snapshot: " << message << '\n';
    return status;
}

std::optional<int> waitNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

int snapshot(int wait, const std::string& output) {
    StopByThrowing errorStop;
    morrowg1::console::NoPageListener listener;
    TextScreen screen(errorStop, listener);
    KeyAtEveryWait keys(screen, wait);
    PicturesHere services(screen, errorStop);
    try {
        morrowg1::intro::IntroStages(screen, keys, services).run();
    } catch (const WaitReached& reached) {
        const auto image = morrowg1::picture::encodeScreenImage(reached.page);
        if (const auto error = morrowg1::picture::writeFileWhole(output, image)) {
            return fail(*error);
        }
        return kExitSuccess;
    } catch (const IntroStopped& stopped) {
        return fail("the intro stopped: " +
                    std::string(morrowg1::console::errorText(stopped.errorNumber)));
    } catch (const IntroEnded&) {
    }
    return fail("the intro ends before wait " + std::to_string(wait));
}

}  // namespace

int main(int argumentCount, char** arguments) {
    const auto wait = argumentCount == 3 ? waitNumber(arguments[1]) : std::nullopt;
    if (!wait) {
        return fail("usage: morrowg1-intro-snapshot WAIT OUT (WAIT from 1)", kExitUsage);
    }
    return snapshot(*wait, arguments[2]);
}
