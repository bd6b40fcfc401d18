// The platform's wait on real pseudo-terminals and pipes: a resize or a
// continue wakes a wait that nothing else would end, and the window's size
// is read from the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "console/interfaces/FileDescriptor.h"
#include "platform/PosixPlatform.h"
#include "tests/support/CaseName.h"
#include "tests/support/Pipe.h"
#include "tests/support/PseudoTerminal.h"

namespace morrowg1::platform {
namespace {

using namespace std::chrono_literals;
using namespace console;

// Long enough that a wait the signal failed to wake is plainly a failure.
constexpr auto kPatience = 10s;

enum class Waiting { OnTheTerminal, OnAPipedStandardInput };

struct WakeCase {
    const char* name;
    Waiting waiting;
    int signalNumber;
};

class PlatformWakeTest : public testing::TestWithParam<WakeCase> {};

TEST_P(PlatformWakeTest, ASignalAskingForARepaintEndsTheWaitAndOnlyOnce) {
    const WakeCase& wakeCase = GetParam();
    const PseudoTerminal terminal = openPseudoTerminal();
    // Kept open and empty: a read of it waits for as long as it is given.
    const Pipe keys = openPipe();
    const int input =
        wakeCase.waiting == Waiting::OnTheTerminal ? terminal.slave.get() : keys.readEnd.get();
    PosixPlatform platform({input, terminal.slave.get(), nullptr, nullptr});
    ByteInput& waitingOn = wakeCase.waiting == Waiting::OnTheTerminal
                               ? static_cast<ByteInput&>(*platform.display())
                               : platform.standardInput();

    // The handler runs before raise returns; the wait starts afterwards and
    // must still see it.
    ASSERT_EQ(::raise(wakeCase.signalNumber), 0);
    std::array<std::uint8_t, 8> buffer{};
    const ReadResult woken = waitingOn.read(buffer, std::chrono::steady_clock::now() + kPatience);
    EXPECT_EQ(woken.outcome, ReadOutcome::Woken);
    EXPECT_EQ(woken.count, 0U);
    EXPECT_TRUE(platform.display()->takeRepaintRequest());

    const ReadResult next = waitingOn.read(buffer, std::chrono::steady_clock::now() + 20ms);
    EXPECT_EQ(next.outcome, ReadOutcome::TimedOut) << "one signal, one wake";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, PlatformWakeTest,
    testing::Values(WakeCase{"ResizeWakesTheTerminalsWait", Waiting::OnTheTerminal, SIGWINCH},
                    WakeCase{"ResizeWakesThePipesWait", Waiting::OnAPipedStandardInput, SIGWINCH},
                    WakeCase{"ContinueWakesTheTerminalsWait", Waiting::OnTheTerminal, SIGCONT}),
    caseName);

TEST(PlatformWakeTest, KeysWaitingBeforeTheWakeAreReadFirst) {
    const PseudoTerminal terminal = openPseudoTerminal();
    PosixPlatform platform({terminal.slave.get(), terminal.slave.get(), nullptr, nullptr});
    ASSERT_EQ(::write(terminal.master.get(), "k", 1), 1);
    ASSERT_EQ(::raise(SIGWINCH), 0);
    std::array<std::uint8_t, 8> buffer{};
    Terminal& display = *platform.display();
    const ReadResult key = display.read(buffer, std::chrono::steady_clock::now() + kPatience);
    ASSERT_EQ(key.outcome, ReadOutcome::Bytes);
    EXPECT_EQ(buffer[0], 'k');
    EXPECT_EQ(display.read(buffer, std::chrono::steady_clock::now() + kPatience).outcome,
              ReadOutcome::Woken);
}

struct SizeCase {
    const char* name;
    unsigned short rows;
    unsigned short columns;
    std::optional<WindowSize> expected;
};

class PlatformWindowSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(PlatformWindowSizeTest, IsWhatTheTerminalSays) {
    const SizeCase& sizeCase = GetParam();
    const PseudoTerminal terminal = openPseudoTerminal();
    winsize size{};
    size.ws_row = sizeCase.rows;
    size.ws_col = sizeCase.columns;
    ASSERT_EQ(::ioctl(terminal.master.get(), TIOCSWINSZ, &size), 0);
    PosixPlatform platform({terminal.slave.get(), terminal.slave.get(), nullptr, nullptr});
    EXPECT_EQ(platform.display()->windowSize(), sizeCase.expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, PlatformWindowSizeTest,
                         testing::Values(SizeCase{"PageSize", 25, 80, WindowSize{25, 80}},
                                         SizeCase{"Small", 24, 80, WindowSize{24, 80}},
                                         SizeCase{"Large", 60, 200, WindowSize{60, 200}},
                                         // A pty nobody has sized yet.
                                         SizeCase{"Unset", 0, 0, std::nullopt}),
                         caseName);

}  // namespace
}  // namespace morrowg1::platform
