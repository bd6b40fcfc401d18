// Faults from outside, made real on the real program in a pseudo-terminal:
// ending signals at each stage, a stop and a continue under a shell, the
// terminal closed under the program, standard streams closed or empty at
// start, a pipe that closes half-way, a flood of random typing, a resize in
// the middle of a wipe, and the pictures that fail to load in the ways this
// machine can make them fail. Each looks at what is printed, the exit status,
// the screen and the terminal's modes afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/interfaces/FileDescriptor.h"
#include "tests/e2e/IntroSession.h"
#include "tests/support/CaseName.h"
#include "tests/support/HandMadeScreenImage.h"
#include "tests/support/Pipe.h"

namespace morrowg1::e2e {
namespace {

using namespace std::chrono_literals;
using console::FileDescriptor;
using console::openPipe;
using console::Pipe;

// A report of an error stop anywhere on the screen, whatever its message.
bool showsAnyReport(const VirtualTerminal& terminal) {
    for (int row = 1; row <= kTerminalRows; ++row) {
        if (terminal.rowText(row).find(kReportModule) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Ending signals: the program dies by the signal, prints nothing, leaves the
// stage's screen where it was and the terminal as it found it: keys cooked,
// the cursor shown, and what the shell prints next wrapping at the row's end
// in the terminal's own colours.

enum class Stage { Shimmer, Wipe, Wait };

// The first shimmer sweeping; the wipe after it half done; the wait on story
// page 1. The screen before the wipe is kept for the wipe's own check.
bool reach(Session& session, Stage stage, ScreenGlyphs& beforeWipe) {
    if (!session.waitForShimmer()) {
        return false;
    }
    if (stage == Stage::Shimmer) {
        return true;
    }
    beforeWipe = glyphsOf(session.terminal());
    session.run().sendKeys(" ");
    if (stage == Stage::Wipe) {
        return session.waitFor([&](const VirtualTerminal& terminal) {
            return partlyWipedInOrder(beforeWipe, terminal, kWholeScreen);
        });
    }
    return session.waitFor(showsStoryPageOneOverZor2);
}

// The wipe is cut short: it got no further than the whole screen, and the
// story page never came.
bool showsStage(Stage stage, const VirtualTerminal& terminal, const ScreenGlyphs& beforeWipe) {
    switch (stage) {
        case Stage::Shimmer:
            return showsPicture(terminal, loadPicture(picturePath(1)), kPromptRow - 1);
        case Stage::Wipe:
            return (partlyWipedInOrder(beforeWipe, terminal, kWholeScreen) ||
                    screenBlank(terminal)) &&
                   !showsStoryPage(terminal, kStoryPageOne);
        case Stage::Wait:
            return showsStoryPageOneOverZor2(terminal);
    }
    return false;
}

// CUP to row 1, column 75, then ten characters: with autowrap on, the last
// four go to the start of row 2.
constexpr std::string_view kShellTextPastTheRowsEnd = "\x1b[1;75H0123456789";

void expectShellTextWrappedInAPlainPen(Session& session) {
    session.showAsTheShell(kShellTextPastTheRowsEnd);
    EXPECT_EQ(textAt(session.terminal(), 2, 1, 4), "6789") << "autowrap\n" << session.dump();
    VirtualTerminal fresh;
    fresh.feed("0");
    EXPECT_EQ(session.terminal().cell(1, 75), fresh.cell(1, 1)) << "pen reset";
}

struct EndingSignalCase {
    std::string name;
    int signalNumber;
    Stage stage;
};

void PrintTo(const EndingSignalCase& signalCase, std::ostream* out) {
    *out << signalCase.name;
}

struct NamedSignal {
    std::string name;
    int number;
};

// Every signal whose default action ends the process; the real-time ones
// are numbered at run time.
std::vector<NamedSignal> endingSignals() {
    std::vector<NamedSignal> signals{
        {"Terminate", SIGTERM},
        {"HangUp", SIGHUP},
        {"Interrupt", SIGINT},
        {"Quit", SIGQUIT},
        {"UserOne", SIGUSR1},
        {"UserTwo", SIGUSR2},
        {"CpuTimeLimit", SIGXCPU},
        {"FileSizeLimit", SIGXFSZ},
        {"Alarm", SIGALRM},
        {"VirtualTimer", SIGVTALRM},
        {"ProfilingTimer", SIGPROF},
        {"SegmentationFault", SIGSEGV},
        {"BusError", SIGBUS},
        {"FloatingPointError", SIGFPE},
        {"IllegalInstruction", SIGILL},
        {"Abort", SIGABRT},
        {"BadSystemCall", SIGSYS},
        {"Trap", SIGTRAP},
#ifdef __linux__
        {"InputOutputPossible", SIGIO},
        {"PowerFailure", SIGPWR},
        {"StackFault", SIGSTKFLT},
#endif
    };
#ifdef SIGRTMIN
    signals.push_back({"FirstRealTime", SIGRTMIN});
    signals.push_back({"LastRealTime", SIGRTMAX});
#endif
    return signals;
}

// Each ending signal in the shimmer, where the cursor is hidden, autowrap
// off and a colour set; the four a person sends most at the other stages.
std::vector<EndingSignalCase> endingSignalCases() {
    std::vector<EndingSignalCase> cases;
    for (const auto& [name, number] : endingSignals()) {
        cases.push_back({name + "InTheShimmer", number, Stage::Shimmer});
    }
    for (const auto& [name, number] : std::vector<NamedSignal>{{"Terminate", SIGTERM},
                                                               {"HangUp", SIGHUP},
                                                               {"Interrupt", SIGINT},
                                                               {"Quit", SIGQUIT}}) {
        cases.push_back({name + "InAWipe", number, Stage::Wipe});
        cases.push_back({name + "InAWait", number, Stage::Wait});
    }
    return cases;
}

class EndingSignalTest : public PreconditionsTest,
                         public ::testing::WithParamInterface<EndingSignalCase> {};

TEST_P(EndingSignalTest, DiesByTheSignalWithTheStageShownAndTheTerminalHandedBack) {
    Session session;
    ScreenGlyphs beforeWipe;
    ASSERT_TRUE(reach(session, GetParam().stage, beforeWipe)) << session.dump();
    session.run().sendSignal(GetParam().signalNumber);
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    EXPECT_TRUE(!status->exited && status->code == GetParam().signalNumber) << describe(*status);
    EXPECT_FALSE(showsAnyReport(session.terminal())) << session.dump();
    EXPECT_TRUE(showsStage(GetParam().stage, session.terminal(), beforeWipe)) << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible()) << session.dump();
    expectModesRestored(session.run());
    expectShellTextWrappedInAPlainPen(session);
}

INSTANTIATE_TEST_SUITE_P(SignalsAndStages, EndingSignalTest,
                         ::testing::ValuesIn(endingSignalCases()), console::caseName);

// ---------------------------------------------------------------------------
// Stopped under a shell with job control, then continued.

TEST_F(PreconditionsTest, StoppedUnderAShellItHandsTheTerminalBackAndContinuedGoesOnWhole) {
    Session session({.asJob = true});
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    session.run().sendSignal(SIGTSTP);
    ASSERT_TRUE(session.run().waitUntil([&] { return session.run().programStopped(); }))
        << "not stopped\n"
        << session.dump();
    ASSERT_TRUE(session.waitFor([](const VirtualTerminal& terminal) {
        return terminal.cursorVisible();
    })) << session.dump();
    EXPECT_EQ(console::modesDifference(session.run().modesBefore(), session.run().currentModes()),
              "");
    EXPECT_FALSE(showsAnyReport(session.terminal())) << session.dump();
    takeScreenAsTheShell(session);
    session.run().sendSignal(SIGCONT);
    expectShimmerWholeAgainAndGoingOn(session);
}

// ---------------------------------------------------------------------------
// The terminal closed under the program: it has nothing left to draw on or
// read from, so it ends at once by the hang-up, without waiting on writes.

class ClosedTerminalTest : public PreconditionsTest, public ::testing::WithParamInterface<Stage> {};

TEST_P(ClosedTerminalTest, EndsByTheHangUpAtOnce) {
    Session session;
    ScreenGlyphs beforeWipe;
    ASSERT_TRUE(reach(session, GetParam(), beforeWipe)) << session.dump();
    session.run().closeTerminal();
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << "the program outlived its terminal";
    EXPECT_TRUE(!status->exited && status->code == SIGHUP) << describe(*status);
}

std::string stageName(const ::testing::TestParamInfo<Stage>& stage) {
    return stage.param == Stage::Shimmer ? "InTheShimmer" : "InAWipe";
}

INSTANTIATE_TEST_SUITE_P(Stages, ClosedTerminalTest, ::testing::Values(Stage::Shimmer, Stage::Wipe),
                         stageName);

// ---------------------------------------------------------------------------
// Standard streams that are not there, or empty, at start.

TEST_F(PreconditionsTest, StandardOutputClosedTheIntroStillRunsOnTheTerminal) {
    Session session({.standardOutputClosed = true});
    pressThroughToTheEnd(session);
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_TRUE(showsCredits(session.terminal())) << session.dump();
    EXPECT_TRUE(rowBlank(session.terminal(), kTerminalRows)) << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible());
    expectModesRestored(session.run());
}

struct EmptyInputCase {
    const char* name;
    bool closed;  // else /dev/null
};

class EmptyInputTest : public PreconditionsTest,
                       public ::testing::WithParamInterface<EmptyInputCase> {};

// No input at all is an input already at its end: the first poll ends the
// program normally, and nothing typed on the terminal counts as a key.
TEST_P(EmptyInputTest, EndsNormallyAtTheFirstPoll) {
    SessionOptions options;
    if (GetParam().closed) {
        options.standardInputClosed = true;
    } else {
        options.standardInputFile = "/dev/null";
    }
    Session session(options);
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_FALSE(showsAnyReport(session.terminal())) << session.dump();
    EXPECT_FALSE(session.highlight().has_value()) << session.dump();
    const bool shellUntouched = session.terminal().rowText(5) == "user@host:~$";
    EXPECT_TRUE(shellUntouched ||
                showsPicture(session.terminal(), loadPicture(picturePath(1)), kPromptRow - 1))
        << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible());
    expectModesRestored(session.run());
}

INSTANTIATE_TEST_SUITE_P(Inputs, EmptyInputTest,
                         ::testing::Values(EmptyInputCase{"Closed", true},
                                           EmptyInputCase{"DevNull", false}),
                         console::caseName);

// ---------------------------------------------------------------------------
// Keys from a pipe that the other end writes slowly and then closes.

void writeByte(const FileDescriptor& pipe, char byte) {
    EXPECT_EQ(write(pipe.get(), &byte, 1), 1);
}

// The program's keys from a pipe whose write end the test holds; each test
// starts with the title picture shown and the first poll waiting.
class PipedKeysTest : public PreconditionsTest {
  protected:
    void SetUp() override {
        PreconditionsTest::SetUp();
        session_.emplace(SessionOptions{.standardInputDescriptor = keys_.readEnd.get()});
        keys_.readEnd = FileDescriptor();
        zor1_ = loadPicture(picturePath(1));
        ASSERT_TRUE(session_->waitFor([&](const VirtualTerminal& terminal) {
            return showsPicture(terminal, zor1_, kPromptRow - 1);
        })) << session_->dump();
    }

    Session& session() { return *session_; }

    Pipe keys_ = openPipe();
    std::optional<Session> session_;
    console::PageBytes zor1_{};
};

TEST_F(PipedKeysTest, APipeThatClosesHalfWayEndsTheProgramWhereItStood) {
    // The first poll waits for its byte: the prompt does not sweep meanwhile.
    session().run().pumpFor(500ms);
    EXPECT_FALSE(session().highlight().has_value()) << session().dump();
    EXPECT_TRUE(session().run().running());
    // While it waits, a resize is still answered with a whole screen.
    takeScreenAsTheShell(session());
    resizeAndBack(session());
    EXPECT_TRUE(session().waitFor([&](const VirtualTerminal& terminal) {
        return showsPicture(terminal, zor1_, kPromptRow - 1);
    })) << session().dump();
    EXPECT_FALSE(session().highlight().has_value()) << session().dump();

    writeByte(keys_.writeEnd, 'a');
    ASSERT_TRUE(session().waitFor(showsStoryPageOneOverZor2)) << session().dump();
    writeByte(keys_.writeEnd, 'b');
    ASSERT_TRUE(session().waitFor([](const VirtualTerminal& terminal) {
        return showsStoryPage(terminal, kStoryPageTwo);
    })) << session().dump();
    EXPECT_TRUE(session().run().running());

    keys_.writeEnd = FileDescriptor();
    const auto status = session().run().waitForExit();
    ASSERT_TRUE(status) << session().dump();
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_TRUE(showsStoryPage(session().terminal(), kStoryPageTwo)) << session().dump();
    EXPECT_FALSE(showsAnyReport(session().terminal())) << session().dump();
    EXPECT_TRUE(rowBlank(session().terminal(), kTerminalRows)) << session().dump();
    EXPECT_TRUE(session().terminal().cursorVisible());
    expectModesRestored(session().run());
}

TEST_F(PipedKeysTest, AnEndingSignalWhileAPollWaitsOnAPipeHandsTheTerminalBack) {
    EXPECT_TRUE(nonCanonical(session().run().currentModes()));
    session().run().sendSignal(SIGTERM);
    const auto status = session().run().waitForExit();
    ASSERT_TRUE(status) << session().dump();
    EXPECT_TRUE(!status->exited && status->code == SIGTERM) << describe(*status);
    EXPECT_TRUE(showsPicture(session().terminal(), zor1_, kPromptRow - 1)) << session().dump();
    EXPECT_TRUE(session().terminal().cursorVisible());
    expectModesRestored(session().run());
}

// ---------------------------------------------------------------------------
// A flood of random typing, up to 100,000 bytes as fast as the terminal
// takes them: every stage takes a key from it and the rest is dropped, so
// the run still reaches its end. What the terminal still holds when the
// program has ended is never read.

constexpr std::size_t kFloodBytes = 100'000;
constexpr std::size_t kFloodChunk = 512;

TEST_F(PreconditionsTest, AFloodOfRandomTypingStillReachesTheEnd) {
    Session session;
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    std::mt19937 random(1993);
    std::uniform_int_distribution<int> anyByte(0, 255);
    bool creditsShown = false;
    const auto watch = [&] {
        creditsShown = creditsShown || showsCredits(session.terminal());
        return false;
    };
    std::size_t typed = 0;
    while (typed < kFloodBytes && session.run().running()) {
        std::string chunk(kFloodChunk, '\0');
        for (char& byte : chunk) {
            byte = static_cast<char>(anyByte(random));
        }
        session.run().sendKeys(chunk);
        typed += chunk.size();
        session.run().waitUntil(watch, 1ms);
    }
    RecordProperty("bytesTyped", std::to_string(typed));
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << "still running after " << typed << " bytes\n" << session.dump();
    watch();
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_TRUE(creditsShown) << "after " << typed << " bytes\n" << session.dump();
    EXPECT_FALSE(showsAnyReport(session.terminal())) << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible());
    expectModesRestored(session.run());
}

// ---------------------------------------------------------------------------
// A resize in the middle of a wipe: the terminal may have lost its screen,
// so the wipe goes on over a repainted one.

TEST_F(PreconditionsTest, ResizedInTheMiddleOfAWipeTheWipeGoesOnOverAWholeScreen) {
    Session session;
    ScreenGlyphs beforeWipe;
    ASSERT_TRUE(reach(session, Stage::Wipe, beforeWipe)) << session.dump();
    takeScreenAsTheShell(session);
    resizeAndBack(session);
    // The cells not yet wiped show the picture again, the shell's text is gone.
    EXPECT_TRUE(session.waitFor([&](const VirtualTerminal& screen) {
        return partlyWipedInOrder(beforeWipe, screen, kWholeScreen) &&
               screen.rowText(1).find("user@host") == std::string::npos;
    })) << session.dump();
    ASSERT_TRUE(session.waitFor(showsStoryPageOneOverZor2)) << session.dump();
    EXPECT_FALSE(session.terminal().cursorVisible());
    EXPECT_TRUE(session.run().running());
}

// ---------------------------------------------------------------------------
// The first picture fails to load, on the console: the report over the
// screen as the program found it, a key to go, the terminal handed back.

namespace fs = std::filesystem;

// Holds a lock on a file for as long as it lives, as another program would.
class HeldLock {
  public:
    explicit HeldLock(const fs::path& file) : file_(open(file.c_str(), O_RDWR | O_CLOEXEC)) {
        struct flock region {};
        region.l_type = F_WRLCK;
        region.l_whence = SEEK_SET;
        EXPECT_EQ(fcntl(file_.get(), F_SETLK, &region), 0);
    }

  private:
    FileDescriptor file_;
};

struct LoadFailureCase {
    const char* name;
    // Puts the broken zor1.bin into the folder.
    std::function<void(const fs::path& directory)> breakPicture;
    std::string_view message;
    bool needsOrdinaryUser = false;
};

const LoadFailureCase kLoadFailures[] = {
    {"Missing", [](const fs::path&) {}, "File not found"},
    {"Directory", [](const fs::path& directory) { fs::create_directory(directory / "zor1.bin"); },
     "Path/File access error"},
    {"Fifo", [](const fs::path& directory) { mkfifo((directory / "zor1.bin").c_str(), 0600); },
     "Path/File access error"},
    {"Unreadable",
     [](const fs::path& directory) {
         fs::copy_file(picturePath(1), directory / "zor1.bin");
         fs::permissions(directory / "zor1.bin", fs::perms::none);
     },
     "Path/File access error", true},
    {"ShortHeader",
     [](const fs::path& directory) { console::writeFile(directory / "zor1.bin", "\xFD\x00"); },
     "Bad file mode"},
    {"ShortData",
     [](const fs::path& directory) {
         std::vector<std::uint8_t> file = console::HandMadeImageHeader{.length = 4000}.bytes();
         file.resize(file.size() + 1000, 'x');
         console::writeFile(directory / "zor1.bin", file);
     },
     "Bad file mode"},
};

class LoadFailureTest : public PreconditionsTest,
                        public ::testing::WithParamInterface<LoadFailureCase> {
  protected:
    void SetUp() override {
        PreconditionsTest::SetUp();
        if (GetParam().needsOrdinaryUser && geteuid() == 0) {
            GTEST_SKIP() << "root reads any file";
        }
        fs::copy_file(picturePath(2), directory_.path() / "zor2.bin");
        fs::copy_file(picturePath(3), directory_.path() / "zor3.bin");
        GetParam().breakPicture(directory_.path());
    }
    TemporaryDirectory directory_;
};

int rowShowing(const VirtualTerminal& terminal, const std::function<bool(std::string_view)>& is) {
    for (int row = 1; row <= kTerminalRows; ++row) {
        if (is(terminal.rowText(row))) {
            return row;
        }
    }
    return 0;
}

void expectReportedAndHandedBackAfterAKey(Session& session, std::string_view message) {
    const auto reportRow = [&] {
        return rowShowing(session.terminal(), [&](std::string_view line) {
            return beginsWithReportLine(line, message);
        });
    };
    const auto promptRow = [&] {
        return rowShowing(session.terminal(),
                          [](std::string_view line) { return line == kHitAnyKey; });
    };
    ASSERT_TRUE(session.waitFor([&](const VirtualTerminal&) {
        return reportRow() > 0 && promptRow() == reportRow() + 2;
    })) << session.dump();
    EXPECT_TRUE(session.run().running()) << "the report waits for a key";
    pressKeysUntilTheProgramEnds(session);
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);
    EXPECT_GT(reportRow(), 0) << session.dump();
    EXPECT_EQ(promptRow(), reportRow() + 2) << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible());
    expectModesRestored(session.run());
}

TEST_P(LoadFailureTest, ReportsTheFailureOverTheScreenAndEndsAfterAKey) {
    Session session({.workingDirectory = directory_.path()});
    expectReportedAndHandedBackAfterAKey(session, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Failures, LoadFailureTest, ::testing::ValuesIn(kLoadFailures),
                         console::caseName);

// The shell's current folder removed under it: the folder still is one, with
// no entries left, so the picture is a file not found.
TEST_F(PreconditionsTest, ACurrentFolderRemovedUnderTheShellIsFileNotFound) {
    TemporaryDirectory parent;
    const fs::path removed = parent.path() / "removed";
    fs::create_directory(removed);
    Session session({.workingDirectory = removed,
                     .launcher = {"/bin/sh", "-c", "rmdir \"$PWD\" && exec \"$0\""}});
    expectReportedAndHandedBackAfterAKey(session, "File not found");
    EXPECT_FALSE(fs::exists(removed));
}

TEST_F(PreconditionsTest, APictureLockedByAnotherProgramIsPermissionDenied) {
    TemporaryDirectory directory;
    for (int number = 1; number <= 3; ++number) {
        fs::copy_file(picturePath(number), directory.path() / picturePath(number).filename());
    }
    const HeldLock lock(directory.path() / "zor1.bin");
    Session session({.workingDirectory = directory.path()});
    expectReportedAndHandedBackAfterAKey(session, "Permission denied");
}

}  // namespace
}  // namespace morrowg1::e2e
