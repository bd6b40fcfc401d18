// A visitor's console in its fibre, driven as the event loop drives it: the
// intro runs in turns on one thread, ends at once when stopped with its
// terminal handed back, and unwinds writing nothing when the visitor is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "console/images/PicturesInMemory.h"
#include "console/page/PageLayout.h"
#include "console/rendering/TerminalSequences.h"
#include "server/VisitorConsole.h"
#include "tests/support/HandMadeScreenImage.h"

namespace morrowg1::server {
namespace {

using namespace std::chrono_literals;

// The stack handed to each visitor's console: 512 * 1024 is 524288 bytes.
constexpr std::size_t kStack = 512 * 1024;
// Turns enough for the rest of a stage once its sleeps end at once.
constexpr int kTurnsToUnwind = 1000;

class VisitorConsoleTest : public testing::Test {
  protected:
    // Fills every cell with a visible letter, so that drawing a picture has something to write. A
    // cell takes two bytes, the character at the even offset and its attribute after it: cell 3 is
    // bytes 6 and 7. The same page serves under all three names.
    VisitorConsoleTest() {
        console::PageBytes page{};
        for (std::size_t cell = 0; cell < console::kCellCount; ++cell) {
            page[cell * 2] = 'x';
            page[cell * 2 + 1] = 0x1E;
        }
        for (const char* name : {"ZOR1.BIN", "ZOR2.BIN", "ZOR3.BIN"}) {
            pictures_.add(name, console::handMadeScreenImage(page));
        }
    }

    std::unique_ptr<VisitorConsole> visitor() {
        return std::make_unique<VisitorConsole>(
            VisitorTerminal{.size = console::WindowSize{25, 80}}, pictures_, kStack);
    }

    // Turns on the real clock until the intro has written this much.
    static void runUntilWritten(VisitorConsole& visitor, std::size_t bytes, std::string& seen) {
        // The ten seconds only keep a stalled intro from hanging the test. Running out of them
        // reports nothing, so a caller that depends on the count has to check it.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (seen.size() < bytes && std::chrono::steady_clock::now() < until) {
            visitor.runIfDue(std::chrono::steady_clock::now());
            // Taking the output empties it, so no byte is counted twice and whatever is there
            // later was written after the last turn here. The count is the total in seen, not the
            // bytes added by this call.
            seen += std::exchange(visitor.output(), {});
            std::this_thread::sleep_for(1ms);
        }
    }

    // No sleep between turns: an intro still waiting for real time would use them up and give
    // false. The output is left in place for the caller to examine.
    static bool unwindsInTurns(VisitorConsole& visitor) {
        for (int turn = 0; turn < kTurnsToUnwind && !visitor.finished(); ++turn) {
            visitor.runIfDue(std::chrono::steady_clock::now());
        }
        return visitor.finished();
    }

    console::PicturesInMemory pictures_;
};

TEST_F(VisitorConsoleTest, StoppedWhileThePictureIsDrawnItEndsAtOnceAndHandsTheTerminalBack) {
    auto console = visitor();
    std::string seen;
    runUntilWritten(*console, 100, seen);
    ASSERT_GE(seen.size(), 100u);
    console->stop();
    ASSERT_TRUE(unwindsInTurns(*console));
    EXPECT_EQ(console->exitStatus(), 0);
    const std::string last = console->output();
    EXPECT_NE(last.find(console::sequence::kShowCursor), std::string::npos);
}

TEST_F(VisitorConsoleTest, AVisitorGoneUnwindsTheIntroWritingNothingMore) {
    auto console = visitor();
    std::string seen;
    runUntilWritten(*console, 100, seen);
    console->hangUp();
    ASSERT_TRUE(unwindsInTurns(*console));
    // The last turn before the hang-up left the output empty, so a single byte here would have
    // been written for a visitor already gone.
    EXPECT_EQ(console->output(), "");
}

TEST_F(VisitorConsoleTest, TwoVisitorsTakeTurnsOnOneThreadAndOneLeavingLeavesTheOtherGoing) {
    auto leaving = visitor();
    auto staying = visitor();
    std::string leftSeen;
    std::string staySeen;
    runUntilWritten(*leaving, 100, leftSeen);
    runUntilWritten(*staying, 100, staySeen);
    leaving->hangUp();
    ASSERT_TRUE(unwindsInTurns(*leaving));
    const std::size_t before = staySeen.size();
    // Asks for 1000 bytes on top of those already seen: with 150 seen, it runs until 1150.
    runUntilWritten(*staying, before + 1000, staySeen);
    EXPECT_GE(staySeen.size(), before + 1000);
    EXPECT_FALSE(staying->finished());
}

TEST_F(VisitorConsoleTest, TheFirstTurnAsksWhereTheCursorIsAndWaitsForTheAnswerNoLonger) {
    auto console = visitor();
    console->runIfDue(std::chrono::steady_clock::now());
    EXPECT_NE(console->output().find(console::sequence::kCursorPositionQuery), std::string::npos);
    ASSERT_TRUE(console->wakeAt().has_value());
    // A cursor position report for row 5, column 1. It makes the console due at once, before its
    // deadline, since no clock reads earlier than the smallest time point.
    console->bytesArrived("\x1b[5;1R");
    EXPECT_EQ(console->wakeAt(), console::TimePoint::min());
}

}  // namespace
}  // namespace morrowg1::server
