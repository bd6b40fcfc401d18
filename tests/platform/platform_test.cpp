// The platform layer on real pseudo-terminals: raw mode in and out, reads
// with deadlines, a vanished terminal, redirected streams, and the signal
// guard seen from a parent process: ends, stops, continues and resizes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "console/interfaces/FileDescriptor.h"
#include "console/rendering/TerminalSequences.h"
#include "platform/CapabilityDetection.h"
#include "platform/PosixPlatform.h"
#include "platform/TerminalModes.h"
#include "tests/support/CaseName.h"
#include "tests/support/Pipe.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::platform {
namespace {

using namespace std::chrono_literals;
using namespace console;

// Drives PosixPlatform from the far side of a pseudo-terminal. A test notes the slave's modes,
// builds the platform on the slave, types and reads through the master, and compares the modes
// again once the platform's scope has closed. Output is judged as raw bytes up to an end marker,
// or by feeding it to a VirtualTerminal and looking at cursor, wrapping and pen. Signal tests
// fork: the child owns the platform and reports over pipes, while the parent keeps the slave open
// to inspect it. A child must report ready before it is signalled, and earlier output must be
// drained before new output is judged.
constexpr auto kPatience = 10s;

// What the program sends while it draws; the restore must undo all three.
constexpr std::string_view kCursorHidden = "\x1b[?25l";  // DECTCEM reset
constexpr std::string_view kAutowrapOff = "\x1b[?7l";    // DECAWM reset
constexpr std::string_view kRedBlink = "\x1b[5;31m";     // SGR blink, red

// Written to the slave after the part under test, so reading the master up
// to it collects everything the part under test sent, in order.
constexpr std::string_view kEndMarker = "<end-of-output>";

// Modes belong to the terminal, not to the descriptor, so the parent sees here what a child
// process has set. If tcgetattr fails, the test is marked failed but goes on with all-zero modes.
termios modesOf(int descriptor) {
    termios modes{};
    EXPECT_EQ(::tcgetattr(descriptor, &modes), 0);
    return modes;
}

// A write may take just part of the bytes, so the rest is sent again until none is left. ASSERT_GT
// leaves this helper alone, not the calling test, and needs the void return type.
void writeAllTo(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        ASSERT_GT(count, 0);
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

// Reading consumes the output: a second call returns just what was sent after the first. Tests use
// this to throw away the drawing before the part they want to judge.
std::string readMasterUntilMarker(const PseudoTerminal& terminal) {
    writeAllTo(terminal.slave.get(), kEndMarker);
    std::string output;
    // The limit matters when something fails: a test then ends with a message instead of hanging.
    // A passing run leaves the loop as soon as the marker is there.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The marker is searched for in everything gathered so far, because it may arrive split over
    // two reads.
    while (output.find(kEndMarker) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd watched{terminal.master.get(), POLLIN, 0};
        // The wait is cut into slices of 100 ms so that the deadline above is looked at again even
        // when nothing arrives.
        if (::poll(&watched, 1, 100) <= 0)
            continue;
        std::array<char, 4096> buffer{};
        const ssize_t count = ::read(terminal.master.get(), buffer.data(), buffer.size());
        if (count <= 0)
            break;
        output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    const auto marker = output.find(kEndMarker);
    EXPECT_NE(marker, std::string::npos) << "the master never saw the end marker";
    // Without a marker the position is npos, and substr then returns the whole output, so the
    // caller's comparison still shows what did arrive.
    return output.substr(0, marker);
}

// Reads until `wanted` bytes arrived, the stream ended, or patience ran out.
std::string readBytes(ByteInput& input, std::size_t wanted) {
    std::string bytes;
    // One deadline covers the whole loop, so many small reads together take no longer than a
    // single one may.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (bytes.size() < wanted) {
        std::array<std::uint8_t, 64> buffer{};
        // The buffer offers 64 bytes whatever `wanted` is, so more than the wanted bytes can come
        // back. The surplus is kept and makes the caller's exact comparison fail.
        const ReadResult result = input.read(buffer, deadline);
        if (result.outcome != ReadOutcome::Bytes)
            break;
        bytes.append(reinterpret_cast<const char*>(buffer.data()), result.count);
    }
    return bytes;
}

// Keys and display share the one slave, and no controlling terminal is named. The platform gets
// bare descriptor numbers, so the PseudoTerminal has to be declared first and outlive it.
PlatformStreams streamsOn(const PseudoTerminal& terminal) {
    return PlatformStreams{terminal.slave.get(), terminal.slave.get(), nullptr, nullptr};
}

FileDescriptor fileHolding(std::string_view contents) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    // The duplicate keeps the temporary file alive: tmpfile removes it once its last descriptor is
    // closed, and fclose closes just the stream's own.
    FileDescriptor descriptor(::dup(::fileno(file)));
    std::fclose(file);
    // Writing leaves the file offset at the end. It has to go back to zero, or the first read
    // would report the end of the file at once.
    writeAllTo(descriptor.get(), contents);
    ::lseek(descriptor.get(), 0, SEEK_SET);
    return descriptor;
}

// ---- Raw mode in and out ----

TEST(PlatformModes, RawWhileAliveAndExactlyAsFoundAfterwards) {
    const PseudoTerminal terminal = openPseudoTerminal();
    const termios found = modesOf(terminal.slave.get());
    ASSERT_NE(found.c_lflag & ICANON, 0u) << "a new pseudo-terminal starts in cooked mode";
    {
        PosixPlatform platform(streamsOn(terminal));
        const termios raw = modesOf(terminal.slave.get());
        EXPECT_EQ(raw.c_lflag & (ISIG | ICANON | ECHO | IEXTEN), 0u);
        EXPECT_EQ(raw.c_iflag & (IXON | ICRNL | INLCR | ISTRIP | BRKINT), 0u);
        // With BRKINT clear as well, a break on the line neither raises a signal nor reaches the
        // reader as a zero byte.
        EXPECT_NE(raw.c_iflag & IGNBRK, 0u);
        EXPECT_EQ(raw.c_oflag & OPOST, 0u);
        // VMIN 1 with VTIME 0 lets a read return as soon as one byte is there, with no timer of
        // the terminal's own; deadlines are kept outside the terminal driver.
        EXPECT_EQ(raw.c_cc[VMIN], 1);
        EXPECT_EQ(raw.c_cc[VTIME], 0);
    }
    // modesDifference gives an empty text for equal modes, so a failure prints which modes differ.
    // The check stands after the inner scope because the platform's destructor puts the modes
    // back.
    EXPECT_EQ(modesDifference(found, modesOf(terminal.slave.get())), "");
}

TEST(PlatformModes, PutBackWhenAnExceptionUnwinds) {
    const PseudoTerminal terminal = openPseudoTerminal();
    const termios found = modesOf(terminal.slave.get());
    try {
        PosixPlatform platform(streamsOn(terminal));
        // Something must have been drawn, since the restore sequences are sent only then;
        // NothingIsSentWhenNothingWasDrawn checks the other side.
        platform.display()->write(kCursorHidden);
        throw std::runtime_error("failure while drawing");
    } catch (const std::runtime_error&) {
    }
    // Unwinding has destroyed the platform before the handler was entered, so the modes must
    // already be back here.
    EXPECT_EQ(modesDifference(found, modesOf(terminal.slave.get())), "");
    VirtualTerminal screen;
    screen.feed(readMasterUntilMarker(terminal));
    EXPECT_TRUE(screen.cursorVisible());
}

TEST(PlatformModes, NothingIsSentWhenNothingWasDrawn) {
    const PseudoTerminal terminal = openPseudoTerminal();
    { PosixPlatform platform(streamsOn(terminal)); }
    // An exact comparison with nothing: a platform that switched modes but drew nothing may not
    // send even a harmless reset, which would show up in the output.
    EXPECT_EQ(readMasterUntilMarker(terminal), "");
}

TEST(PlatformModes, RestoreAfterDrawingShowsCursorResetsPenAndWrapsAgain) {
    const PseudoTerminal terminal = openPseudoTerminal();
    {
        PosixPlatform platform(streamsOn(terminal));
        Terminal& display = *platform.display();
        display.write(kCursorHidden);
        display.write(kAutowrapOff);
        display.write(kRedBlink);
    }
    VirtualTerminal screen;
    screen.feed(readMasterUntilMarker(terminal));
    EXPECT_TRUE(screen.cursorVisible());
    // CUP to row 1, column 75, then ten characters: with autowrap on, the
    // last four go to the next row, in the terminal's default pen.
    screen.feed("\x1b[1;75H0123456789");
    // Columns 75 to 80 of row 1 take 012345 and the wrap carries 6789 over. Were autowrap still
    // off, row 2 would stay without them.
    EXPECT_EQ(screen.rowText(2), "6789");
    // The cell was written after the restore, so it shows the pen the terminal was left with, not
    // the red blinking one set while drawing.
    EXPECT_FALSE(screen.cell(1, 75).blink);
    EXPECT_EQ(screen.cell(1, 75).foregroundIndex, std::nullopt);
}

// The console's own hand-back is the last thing the terminal receives: the
// platform does not send it again, nor closes a synchronized-output mark
// that no frame left open.
TEST(PlatformModes, AfterTheConsolesHandBackNothingMoreIsSent) {
    const PseudoTerminal terminal = openPseudoTerminal();
    const std::string frame = std::string(kCursorHidden) + std::string(kRedBlink);
    const std::string handBack = "\x1b[1;1H" + std::string(sequence::kHandBackModes);
    {
        PosixPlatform platform(streamsOn(terminal));
        Terminal& display = *platform.display();
        display.write(frame);
        display.write(handBack);
    }
    // Comparing the whole stream finds both a restore sent twice and any extra sequence, which a
    // look at the final screen would miss because repeating a reset changes nothing visible.
    EXPECT_EQ(readMasterUntilMarker(terminal), frame + handBack);
}

// ---- Which stream is what ----

struct StreamCase {
    const char* name;
    bool inputIsTerminal;
    bool outputIsTerminal;
    // When set, the platform is given the slave's path by name. That is how it can reach a display
    // although standard output, or both streams, lead elsewhere.
    bool controllingTerminalKnown;
    // True when standard output is the terminal or the controlling terminal is known.
    // InputRedirected has a display through its output, BothRedirectedControllingTerminal through
    // the name alone.
    bool expectDisplay;
};

// GoogleTest finds this overload by the parameter's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const StreamCase& streamCase, std::ostream* out) {
    *out << streamCase.name;
}

class PlatformStreamsTest : public testing::TestWithParam<StreamCase> {};

TEST_P(PlatformStreamsTest, FindsDisplayKeysAndOutput) {
    const StreamCase& streamCase = GetParam();
    const PseudoTerminal terminal = openPseudoTerminal();
    // The file holds q while k is typed at the terminal, so the byte that is read tells which of
    // the two the keys came from.
    const FileDescriptor inputFile = fileHolding("q");
    Pipe output = openPipe();
    const termios found = modesOf(terminal.slave.get());
    {
        PosixPlatform platform(PlatformStreams{
            streamCase.inputIsTerminal ? terminal.slave.get() : inputFile.get(),
            streamCase.outputIsTerminal ? terminal.slave.get() : output.writeEnd.get(),
            streamCase.controllingTerminalKnown ? terminal.slaveName.c_str() : nullptr, nullptr});
        Terminal* keyboard = platform.keyboard();
        Terminal* display = platform.display();
        EXPECT_EQ(keyboard != nullptr, streamCase.inputIsTerminal);
        EXPECT_EQ(platform.standardOutputIsTerminal(), streamCase.outputIsTerminal);
        ASSERT_EQ(display != nullptr, streamCase.expectDisplay);
        const bool raw = (modesOf(terminal.slave.get()).c_lflag & ICANON) == 0;
        // Either use of the terminal makes it raw: as keyboard, as display, or as both. With both
        // streams redirected and no terminal known, it must stay cooked.
        EXPECT_EQ(raw, streamCase.expectDisplay || streamCase.inputIsTerminal);

        // Keys typed at the terminal, or the redirected file's byte.
        writeAllTo(terminal.master.get(), "k");
        // Without a keyboard terminal, keys come from the redirected standard input, even in the
        // case where a display was found through the controlling terminal.
        ByteInput& keys = keyboard != nullptr ? *keyboard : platform.standardInput();
        EXPECT_EQ(readBytes(keys, 1), streamCase.inputIsTerminal ? "k" : "q");
        if (display != nullptr) {
            display->write("shown");
        }
    }
    EXPECT_EQ(modesDifference(found, modesOf(terminal.slave.get())), "");
    const std::string shown = readMasterUntilMarker(terminal);
    // The text is searched for rather than compared whole: a restore may follow it, and in the
    // case without a display the cooked terminal can echo the typed k to the master.
    EXPECT_EQ(shown.find("shown") != std::string::npos, streamCase.expectDisplay);
}

// The last two rows differ only in whether the controlling terminal is known, which alone decides
// there whether a display exists.
INSTANTIATE_TEST_SUITE_P(
    Streams, PlatformStreamsTest,
    testing::Values(StreamCase{"BothTerminal", true, true, false, true},
                    StreamCase{"InputRedirected", false, true, false, true},
                    StreamCase{"OutputRedirected", true, false, true, true},
                    StreamCase{"BothRedirectedControllingTerminal", false, false, true, true},
                    StreamCase{"BothRedirectedNoTerminal", false, false, false, false}),
    caseName);

TEST(PlatformStreamsOnTwoTerminals, KeysFromOneDisplayOnTheOtherBothRaw) {
    const PseudoTerminal keyboard = openPseudoTerminal();
    const PseudoTerminal display = openPseudoTerminal();
    const termios keyboardFound = modesOf(keyboard.slave.get());
    const termios displayFound = modesOf(display.slave.get());
    {
        PosixPlatform platform({keyboard.slave.get(), display.slave.get(), nullptr, nullptr});
        EXPECT_EQ(modesOf(keyboard.slave.get()).c_lflag & ICANON, 0u);
        EXPECT_EQ(modesOf(display.slave.get()).c_lflag & ICANON, 0u);
        // Ctrl+C on the keyboard's terminal: it arrives as a byte only if that terminal too is
        // raw, and not just the one that is drawn on.
        writeAllTo(keyboard.master.get(), "\x03");
        ASSERT_NE(platform.keyboard(), nullptr);
        EXPECT_EQ(readBytes(*platform.keyboard(), 1), "\x03");
        platform.display()->write("shown");
    }
    EXPECT_EQ(modesDifference(keyboardFound, modesOf(keyboard.slave.get())), "");
    EXPECT_EQ(modesDifference(displayFound, modesOf(display.slave.get())), "");
    EXPECT_EQ(readMasterUntilMarker(display).substr(0, 5), "shown");
    // The keyboard's terminal was never drawn on, so it may receive neither a restore nor the echo
    // of the typed key.
    EXPECT_EQ(readMasterUntilMarker(keyboard), "");
}

struct CapabilityCase {
    const char* name;
    // In order: the COLORTERM value, the terminal's name, and its terminfo entry if one was found.
    // Either text may be null.
    TerminalDescription description;
    // In order: the colour mode, whether characters may be erased, and whether a character may be
    // repeated.
    TerminalCapabilities expected;
};

// An entry without a colour count is not the same as no entry: its flags still count, while the
// colours are then chosen by the terminal's name.
TerminfoEntry entryWith(std::optional<int> colours, bool erase, bool repeat, bool backColourErase) {
    return TerminfoEntry{colours, erase, repeat, backColourErase};
}

TEST(PlatformCapabilities, ChosenFromWhatTheTerminalSaysOfItself) {
    using enum ColourMode;
    // The rows fix an order of trust. COLORTERM with truecolor or 24bit wins; then the terminfo
    // count decides, so odd-256color with a count of 8 gets Standard16; the name is used when
    // there is no count. Erasing also needs back colour erase: an entry with erase but without it
    // gives false, while repeat is passed on as it is.
    const std::array cases{
        CapabilityCase{"nothing set", {}, {Standard16, false, false}},
        CapabilityCase{"COLORTERM empty", {"", "xterm", std::nullopt}, {Standard16, false, false}},
        CapabilityCase{
            "truecolor", {"truecolor", "xterm", std::nullopt}, {TrueColour, false, false}},
        CapabilityCase{"24bit", {"24bit", nullptr, std::nullopt}, {TrueColour, false, false}},
        CapabilityCase{
            "COLORTERM other", {"yes", nullptr, std::nullopt}, {Standard16, false, false}},
        CapabilityCase{"name says 256",
                       {nullptr, "screen-256color", std::nullopt},
                       {Indexed256, false, false}},
        CapabilityCase{"terminfo counts 256",
                       {nullptr, "tmux-direct", entryWith(256, true, false, true)},
                       {Indexed256, true, false}},
        CapabilityCase{"terminfo counts 8 whatever the name",
                       {nullptr, "odd-256color", entryWith(8, false, true, false)},
                       {Standard16, false, true}},
        CapabilityCase{"no colour count",
                       {nullptr, "xterm-256color", entryWith(std::nullopt, false, false, false)},
                       {Indexed256, false, false}},
        CapabilityCase{"erase without back colour erase",
                       {nullptr, "xterm", entryWith(8, true, true, false)},
                       {Standard16, false, true}},
        CapabilityCase{"truecolor wins over terminfo",
                       {"truecolor", "xterm-256color", entryWith(256, true, true, true)},
                       {TrueColour, true, true}},
    };
    for (const CapabilityCase& capabilityCase : cases) {
        // The cases share one test, so the trace is what names the failing row; EXPECT lets the
        // remaining rows still run.
        SCOPED_TRACE(capabilityCase.name);
        EXPECT_EQ(capabilitiesOf(capabilityCase.description), capabilityCase.expected);
    }
}

// Without a terminfo library the program builds and reads no entry.
constexpr bool kBuiltWithTerminfo = MORROWG1_HAS_TERMINFO == 1;

TEST(PlatformCapabilities, ReadFromTheTerminfoDatabase) {
    if (!kBuiltWithTerminfo) {
        // In a build without the library even a well-known name must give no entry, which callers
        // handle like an unknown terminal.
        EXPECT_FALSE(readTerminfoEntry("xterm-256color").has_value());
        GTEST_SKIP() << "built without a terminfo library";
    }
    const auto xterm = readTerminfoEntry("xterm-256color");
    // Fatal, because the lines below look into the optional. The test needs the xterm-256color and
    // linux entries in the terminfo database of the machine it runs on.
    ASSERT_TRUE(xterm.has_value());
    EXPECT_EQ(xterm->colours, 256);
    EXPECT_TRUE(xterm->eraseCharacters);
    EXPECT_TRUE(xterm->repeatCharacter);
    EXPECT_TRUE(xterm->backColourErase);
    const auto linuxConsole = readTerminfoEntry("linux");
    ASSERT_TRUE(linuxConsole.has_value());
    EXPECT_EQ(linuxConsole->colours, 8);
    EXPECT_FALSE(linuxConsole->repeatCharacter);
    EXPECT_FALSE(readTerminfoEntry("no-such-terminal-type").has_value());
    // A null name stands for a terminal type that is not set, and must give no entry just as an
    // unknown name does.
    EXPECT_FALSE(readTerminfoEntry(nullptr).has_value());
}

TEST(PlatformCapabilities, ThePlatformPassesThemOn) {
    const PseudoTerminal terminal = openPseudoTerminal();
    PlatformStreams streams = streamsOn(terminal);
    streams.colourTermValue = "truecolor";
    streams.terminalType = "xterm-256color";
    PosixPlatform platform(streams);
    // The true colour comes from COLORTERM and holds in both builds. Erase and repeat come from
    // the terminfo entry, so without the library both are false.
    EXPECT_EQ(
        platform.capabilities(),
        (TerminalCapabilities{ColourMode::TrueColour, kBuiltWithTerminfo, kBuiltWithTerminfo}));
}

// ---- Reading and writing the terminal ----

TEST(PlatformTerminal, ReadTimesOutWithoutBytes) {
    const PseudoTerminal terminal = openPseudoTerminal();
    PosixPlatform platform(streamsOn(terminal));
    Terminal& display = *platform.display();
    std::array<std::uint8_t, 8> buffer{};
    const auto now = std::chrono::steady_clock::now();
    // A deadline already past, one passing right now, and one still ahead. The first two must end
    // the read, not turn into a wait without end.
    for (const TimePoint deadline : {now - 1s, now, now + 20ms}) {
        const ReadResult result = display.read(buffer, deadline);
        EXPECT_EQ(result.outcome, ReadOutcome::TimedOut);
        EXPECT_EQ(result.count, 0u);
    }
    // The third read must really have waited: timing out early would let this point be reached
    // before its 20 ms were over.
    EXPECT_GE(std::chrono::steady_clock::now(), now + 20ms);
}

TEST(PlatformTerminal, ControlKeysArriveAsBytesNotSignals) {
    const PseudoTerminal terminal = openPseudoTerminal();
    PosixPlatform platform(streamsOn(terminal));
    // Ctrl+C, Ctrl+Z, Ctrl+\, Ctrl+S, Ctrl+Q, Enter, Ctrl+V, then a letter.
    const std::string typed = "\x03\x1a\x1c\x13\x11\r\x16z";
    writeAllTo(terminal.master.get(), typed);
    EXPECT_EQ(readBytes(*platform.display(), typed.size()), typed);
}

TEST(PlatformTerminal, OutputGoesOutUnchanged) {
    const PseudoTerminal terminal = openPseudoTerminal();
    {
        PosixPlatform platform(streamsOn(terminal));
        platform.display()->write("a\nb");
    }
    // No OPOST: the line feed is not turned into CR LF.
    EXPECT_EQ(readMasterUntilMarker(terminal).substr(0, 3), "a\nb");
}

TEST(PlatformTerminal, VanishedTerminalEndsReadsAndSwallowsWrites) {
    PseudoTerminal terminal = openPseudoTerminal();
    PosixPlatform platform(streamsOn(terminal));
    Terminal& display = *platform.display();
    display.write(kCursorHidden);
    // Assigning an empty descriptor closes the master, which hangs the slave up: reads on it then
    // end and writes fail.
    terminal.master = FileDescriptor();
    std::array<std::uint8_t, 8> buffer{};
    // A deadline is given although the end should come at once, so that an unnoticed hang-up shows
    // as TimedOut instead of blocking the test.
    const ReadResult result = display.read(buffer, std::chrono::steady_clock::now() + kPatience);
    EXPECT_EQ(result.outcome, ReadOutcome::Ended);
    display.write("nobody reads this");
    display.write("nor this");
    EXPECT_TRUE(platform.display()->traces().vanished.load());
}

TEST(PlatformTerminal, VanishedTerminalIsNoticedByWriteToo) {
    PseudoTerminal terminal = openPseudoTerminal();
    PosixPlatform platform(streamsOn(terminal));
    terminal.master = FileDescriptor();
    // No read comes first here, so the failing write itself has to set the mark.
    platform.display()->write("first");
    EXPECT_TRUE(platform.display()->traces().vanished.load());
    platform.display()->write("second");
}

// ---- Redirected standard streams ----

TEST(PlatformRedirected, FileOfTwoBytesGivesThemThenEnds) {
    const PseudoTerminal terminal = openPseudoTerminal();
    const FileDescriptor input = fileHolding("ab");
    PosixPlatform platform({input.get(), terminal.slave.get(), nullptr, nullptr});
    ByteInput& keys = platform.standardInput();
    // Room for one byte makes the two bytes take two reads, and the end must come as a third
    // result of its own, not together with the last byte.
    std::array<std::uint8_t, 1> buffer{};
    for (const char expected : {'a', 'b'}) {
        const ReadResult result = keys.read(buffer, std::nullopt);
        ASSERT_EQ(result.outcome, ReadOutcome::Bytes);
        ASSERT_EQ(result.count, 1u);
        EXPECT_EQ(buffer[0], static_cast<std::uint8_t>(expected));
    }
    EXPECT_EQ(keys.read(buffer, std::nullopt).outcome, ReadOutcome::Ended);
}

TEST(PlatformRedirected, PipeWaitsUntilDeadlineThenEndsWhenClosed) {
    const PseudoTerminal terminal = openPseudoTerminal();
    Pipe input = openPipe();
    PosixPlatform platform({input.readEnd.get(), terminal.slave.get(), nullptr, nullptr});
    ByteInput& keys = platform.standardInput();
    std::array<std::uint8_t, 4> buffer{};
    // An empty pipe whose writer is still open is not at its end, so the outcome has to be
    // TimedOut and not Ended.
    EXPECT_EQ(keys.read(buffer, std::chrono::steady_clock::now()).outcome, ReadOutcome::TimedOut);
    writeAllTo(input.writeEnd.get(), "x");
    EXPECT_EQ(readBytes(keys, 1), "x");
    // Closing the write end is what makes the end of the stream visible. The read below has no
    // deadline and relies on it.
    input.writeEnd = FileDescriptor();
    EXPECT_EQ(keys.read(buffer, std::nullopt).outcome, ReadOutcome::Ended);
}

TEST(PlatformRedirected, ClosedPipeOnStandardOutputIsNoDeath) {
    const PseudoTerminal terminal = openPseudoTerminal();
    Pipe output = openPipe();
    PosixPlatform platform({terminal.slave.get(), output.writeEnd.get(), nullptr, nullptr});
    // Writing to a pipe nobody can read raises SIGPIPE, which by default kills the process.
    // Getting past the two writes below is the whole check.
    output.readEnd = FileDescriptor();
    platform.standardOutput().write("\r\nFile not found\r\n");
    platform.standardOutput().write("again");
}

TEST(PlatformClock, SleepsAtLeastUntilTheDeadline) {
    SteadyClock clock;
    const TimePoint deadline = clock.now() + 5ms;
    clock.sleepUntil(deadline);
    EXPECT_GE(clock.now(), deadline);
    // A deadline in the past must return at once; the test ends here without a further check.
    clock.sleepUntil(clock.now() - 1s);
}

// ---- Signals, seen from a parent process ----

struct SignalCase {
    const char* name;
    int signalNumber;
    bool drawsFirst;
    // Equal to drawsFirst in every row: what was drawn decides whether a restore is due, not which
    // signal ends the program.
    bool expectRestoreSent;
};

void PrintTo(const SignalCase& signalCase, std::ostream* out) {
    *out << signalCase.name;
}

class PlatformSignalTest : public testing::TestWithParam<SignalCase> {};

// The child takes the terminal, draws as the presenter does, says so, and
// waits to be killed. It never returns into the test framework.
[[noreturn]] void runChild(const PseudoTerminal& terminal, int readyDescriptor, bool drawsFirst) {
    // Quit, abort and a segmentation fault would by default write a core file; a limit of zero
    // keeps the test directory free of them.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // Built after the fork, so the signal guard and its handlers live in the child and the test
    // process keeps its own.
    PosixPlatform platform(streamsOn(terminal));
    if (drawsFirst) {
        Terminal& display = *platform.display();
        display.write(kCursorHidden);
        display.write(kAutowrapOff);
        display.write(kRedBlink);
    }
    // Sent once the modes are set and the drawing is written. A signal sent before that could
    // arrive before there is anything to restore.
    if (::write(readyDescriptor, "R", 1) != 1) {
        ::_exit(90);
    }
    for (;;) {
        ::pause();
    }
}

TEST_P(PlatformSignalTest, RestoresTerminalAndDiesByTheSignal) {
    const SignalCase& signalCase = GetParam();
    const PseudoTerminal terminal = openPseudoTerminal();
    const termios found = modesOf(terminal.slave.get());
    Pipe ready = openPipe();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        runChild(terminal, ready.writeEnd.get(), signalCase.drawsFirst);
    }
    // The parent drops its copy of the write end, so a child that dies early ends the pipe at once
    // instead of using up the whole ten seconds.
    ready.writeEnd = FileDescriptor();
    pollfd watched{ready.readEnd.get(), POLLIN, 0};
    char readyByte = 0;
    // The result is kept and asserted only after the kill and the waitpid below, so a child that
    // never got ready is still ended and collected.
    const bool childReady =
        ::poll(&watched, 1, 10'000) == 1 && ::read(ready.readEnd.get(), &readyByte, 1) == 1;
    if (childReady) {
        EXPECT_EQ(modesOf(terminal.slave.get()).c_lflag & ICANON, 0u) << "raw in the child";
    }
    ::kill(child, signalCase.signalNumber);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(childReady);

    // The child must die by the signal, not exit with a number of its own, so that a shell waiting
    // for it sees the real cause.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signalCase.signalNumber);
    EXPECT_EQ(modesDifference(found, modesOf(terminal.slave.get())), "");

    // The parent's open slave keeps the terminal alive after the child's death, so what the
    // handler sent can still be read.
    const std::string shown = readMasterUntilMarker(terminal);
    if (!signalCase.drawsFirst) {
        EXPECT_EQ(shown, "") << "nothing drawn, nothing to restore";
        return;
    }
    VirtualTerminal screen;
    screen.feed(shown);
    EXPECT_EQ(screen.cursorVisible(), signalCase.expectRestoreSent);
    screen.feed("\x1b[1;75H0123456789");
    // Same probe as in the restore test above: 6789 reaches row 2 only if autowrap was switched on
    // again.
    EXPECT_EQ(screen.rowText(2) == "6789", signalCase.expectRestoreSent) << "autowrap";
    EXPECT_EQ(!screen.cell(1, 75).blink, signalCase.expectRestoreSent) << "pen reset";
}

INSTANTIATE_TEST_SUITE_P(Signals, PlatformSignalTest,
                         testing::Values(SignalCase{"Terminate", SIGTERM, true, true},
                                         SignalCase{"TerminateBeforeDrawing", SIGTERM, false,
                                                    false},
                                         SignalCase{"Interrupt", SIGINT, true, true},
                                         SignalCase{"Quit", SIGQUIT, true, true},
                                         SignalCase{"HangUp", SIGHUP, true, true},
                                         SignalCase{"SegmentationFault", SIGSEGV, true, true},
                                         SignalCase{"Abort", SIGABRT, true, true}),
                         caseName);

// ---- Stopped, continued and resized, seen from a parent process ----

// Bytes the parent and a job-control child exchange through two pipes.
constexpr char kReady = 'R';
constexpr char kAskForRepaint = '?';  // answered with two takeRepaintRequest results
constexpr char kQuit = 'q';

struct JobControlChild {
    // Above zero while there is a child to collect; -1 before the fork and again once the child's
    // end has been seen.
    pid_t pid = -1;
    // The parent's ends of the two pipes: commands are written here and the child's replies are
    // read from `answers`.
    FileDescriptor commands;
    FileDescriptor answers;

    JobControlChild() = default;
    // Two copies would both kill and collect the same process, so the object is passed by
    // reference.
    JobControlChild(const JobControlChild&) = delete;
    JobControlChild& operator=(const JobControlChild&) = delete;
    // A test that failed half-way leaves no child behind, stopped or not.
    ~JobControlChild() {
        // The check is needed: kill with -1 addresses every process the user may signal. SIGKILL
        // also ends a stopped child, which would not react to other signals until continued.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void send(char command) const { writeAllTo(commands.get(), std::string_view(&command, 1)); }

    // Gives back what arrived within the wait, possibly less than asked for, so callers compare
    // with the full text they expect. `wanted` has to fit the eight bytes of the buffer; the tests
    // ask for one or two.
    std::string receive(std::size_t wanted) const {
        std::string received;
        while (received.size() < wanted) {
            pollfd watched{answers.get(), POLLIN, 0};
            std::array<char, 8> buffer{};
            if (::poll(&watched, 1, 10'000) != 1)
                break;
            // Asks for no more than is still missing, so bytes of a later reply stay in the pipe
            // for the next call.
            const ssize_t count = ::read(answers.get(), buffer.data(), wanted - received.size());
            if (count <= 0)
                break;
            received.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return received;
    }

    // "TF": a repaint was asked for, and only once.
    std::string repaintRequests() const {
        // The child answers from its ordinary loop, so a reply also tells that the handlers for
        // signals sent before have finished. Tests read the modes after it for that reason.
        send(kAskForRepaint);
        return receive(2);
    }

    // Empty when nothing changed within patience: a stop that never came
    // fails the test instead of hanging it.
    std::optional<int> waitForChange(int options) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        int status = 0;
        for (;;) {
            // WNOHANG makes waitpid return 0 while nothing has changed; the loop then sleeps a
            // millisecond and looks again, which keeps the deadline in force.
            const pid_t changed = ::waitpid(pid, &status, options | WNOHANG);
            if (changed == pid)
                break;
            if (changed < 0 || std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "the child did not change state in time";
                return std::nullopt;
            }
            ::poll(nullptr, 0, 1);
        }
        // The child has been collected and its number may be given to another process, so the
        // destructor must no longer signal it. A stop or a continue leaves the pid in place.
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            pid = -1;
        }
        return status;
    }
};

// An empty status counts as not stopped, so the result of waitForChange can be passed in directly
// and a timeout fails the assertion.
bool isStopped(std::optional<int> status) {
    return status && WIFSTOPPED(*status);
}

bool isContinued(std::optional<int> status) {
    return status && WIFCONTINUED(*status);
}

enum class ProcessGroup {
    OwnInTheTestsSession,  // as a job under a shell: a stop signal stops it
    Orphaned,              // no parent in its session: the kernel drops the stop
};

// Takes the terminal, draws, then answers the parent's questions until told
// to quit, and ends through the platform's own destructor.
[[noreturn]] void runJobControlChild(const PseudoTerminal& terminal, int commands, int answers,
                                     ProcessGroup group) {
    // setsid puts the child in a session without its parent, which makes its group orphaned.
    // setpgid gives it its own group but leaves it in the parent's session, so stop signals keep
    // their effect.
    if (group == ProcessGroup::Orphaned) {
        ::setsid();
    } else {
        ::setpgid(0, 0);
    }
    {
        // The inner scope matters: _exit runs no destructors, so the platform has to be destroyed
        // before it is reached.
        PosixPlatform platform(streamsOn(terminal));
        Terminal& display = *platform.display();
        display.write(kCursorHidden);
        display.write(kAutowrapOff);
        display.write(kRedBlink);
        if (::write(answers, &kReady, 1) != 1) {
            ::_exit(90);
        }
        for (;;) {
            char command = 0;
            const ssize_t count = ::read(commands, &command, 1);
            // A signal handler can interrupt the read before a command has come. That is expected
            // here and must not end the child.
            if (count < 0 && errno == EINTR)
                continue;
            if (count != 1 || command == kQuit)
                break;
            // Taking the request also clears it, and the second call proves that. After one stop
            // or resize the answers are true and false, sent as TF; with nothing pending they are
            // FF.
            const bool first = display.takeRepaintRequest();
            const bool second = display.takeRepaintRequest();
            const std::array<char, 2> answer{first ? 'T' : 'F', second ? 'T' : 'F'};
            // Exit status 91 marks a failed reply, 90 a failed ready message, so the status tells
            // which write went wrong.
            if (::write(answers, answer.data(), answer.size()) != 2) {
                ::_exit(91);
            }
        }
    }
    ::_exit(0);
}

void startJobControlChild(JobControlChild& child, const PseudoTerminal& terminal,
                          ProcessGroup group = ProcessGroup::OwnInTheTestsSession) {
    Pipe commands = openPipe();
    Pipe answers = openPipe();
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        runJobControlChild(terminal, commands.readEnd.get(), answers.writeEnd.get(), group);
    }
    // Just the parent's ends move out; the child's ends close with the local pipes when this
    // function returns.
    child.commands = std::move(commands.writeEnd);
    child.answers = std::move(answers.readEnd);
    // Waits until the child has set the modes and drawn, so the caller may compare modes and drain
    // the output straight away.
    ASSERT_EQ(child.receive(1), std::string(1, kReady));
}

// What a person sees after a hand-back: the cursor, autowrap, a plain pen.
void expectHandedBackOnScreen(const std::string& shown) {
    VirtualTerminal screen;
    // The child's own drawing was drained earlier, so the hidden cursor is set up again by hand.
    // Without it, a hand-back that forgot the cursor would pass unnoticed.
    screen.feed(kCursorHidden);
    screen.feed(shown);
    EXPECT_TRUE(screen.cursorVisible());
    screen.feed("\x1b[1;75H0123456789");
    EXPECT_EQ(screen.rowText(2), "6789") << "autowrap";
    EXPECT_FALSE(screen.cell(1, 75).blink) << "pen reset";
}

void quitAndExpectCleanExit(JobControlChild& child, const PseudoTerminal& terminal,
                            const termios& found) {
    child.send(kQuit);
    // With no options a stop is not reported, just the end of the process, and the child's pid is
    // then cleared.
    const auto status = child.waitForChange(0);
    ASSERT_TRUE(status && WIFEXITED(*status));
    // Zero is reached only by leaving the command loop and destroying the platform; a failed pipe
    // write ends with 90 or 91.
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(modesDifference(found, modesOf(terminal.slave.get())), "");
}

struct StopCase {
    const char* name;
    int signalNumber;
    bool handsBack;  // SIGSTOP reaches no handler
};

void PrintTo(const StopCase& stopCase, std::ostream* out) {
    *out << stopCase.name;
}

class PlatformStopTest : public testing::TestWithParam<StopCase> {};

TEST_P(PlatformStopTest, StopHandsBackAndContinueTakesTheTerminalAgain) {
    const StopCase& stopCase = GetParam();
    const PseudoTerminal terminal = openPseudoTerminal();
    const termios found = modesOf(terminal.slave.get());
    // The raw modes expected from the ones found, worked out in the parent, so the child's
    // terminal can be compared in full and not flag by flag.
    const termios raw = rawModeOf(found);
    JobControlChild child;
    startJobControlChild(child, terminal);
    EXPECT_EQ(modesDifference(raw, modesOf(terminal.slave.get())), "");
    EXPECT_EQ(child.repaintRequests(), "FF") << "no repaint before anything happened";
    // Throws away what the child drew, so that the next read holds just what the stop made it
    // send.
    readMasterUntilMarker(terminal);

    ::kill(child.pid, stopCase.signalNumber);
    const auto stopped = child.waitForChange(WUNTRACED);
    ASSERT_TRUE(isStopped(stopped));
    // The child has to stop by the signal it was sent. A handler that stopped it with SIGSTOP
    // instead would tell the shell the wrong reason.
    EXPECT_EQ(WSTOPSIG(*stopped), stopCase.signalNumber);
    const std::string shownAtStop = readMasterUntilMarker(terminal);
    if (stopCase.handsBack) {
        EXPECT_EQ(modesDifference(found, modesOf(terminal.slave.get())), "");
        expectHandedBackOnScreen(shownAtStop);
    } else {
        // Nothing in the child runs on SIGSTOP, so no hand-back can be sent and the output stays
        // empty.
        EXPECT_EQ(shownAtStop, "");
    }
    // While the job is stopped the shell puts its own modes in place.
    ASSERT_EQ(::tcsetattr(terminal.slave.get(), TCSANOW, &found), 0);

    ::kill(child.pid, SIGCONT);
    // This says only that the kernel let the child run again. The request below waits for its
    // answer, so the modes are read after the handler is done.
    ASSERT_TRUE(isContinued(child.waitForChange(WCONTINUED)));
    // Holds for SIGSTOP too: although the stop could not be caught, the continue is noticed and
    // must ask for a repaint and set raw mode again.
    EXPECT_EQ(child.repaintRequests(), "TF");
    EXPECT_EQ(modesDifference(raw, modesOf(terminal.slave.get())), "");
    EXPECT_EQ(readMasterUntilMarker(terminal), "") << "the repaint is the console's to send";

    quitAndExpectCleanExit(child, terminal, found);
}

// The signals are sent with kill, so the two background cases need no real read or write from a
// background group.
INSTANTIATE_TEST_SUITE_P(Stops, PlatformStopTest,
                         testing::Values(StopCase{"StopFromOutside", SIGTSTP, true},
                                         StopCase{"BackgroundRead", SIGTTIN, true},
                                         StopCase{"BackgroundOutput", SIGTTOU, true},
                                         StopCase{"UncatchableStop", SIGSTOP, false}),
                         caseName);

TEST(PlatformStops, TwoStopsInARowEachHandBackAndTakeAgain) {
    const PseudoTerminal terminal = openPseudoTerminal();
    const termios found = modesOf(terminal.slave.get());
    JobControlChild child;
    startJobControlChild(child, terminal);
    // The second round shows that the first left the handlers in place and the state ready for
    // another stop.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        readMasterUntilMarker(terminal);
        ::kill(child.pid, SIGTSTP);
        // The stop has to be seen before SIGCONT is sent, because a continue signal discards a
        // stop that is still pending.
        ASSERT_TRUE(isStopped(child.waitForChange(WUNTRACED)));
        EXPECT_EQ(modesDifference(found, modesOf(terminal.slave.get())), "");
        expectHandedBackOnScreen(readMasterUntilMarker(terminal));
        ::kill(child.pid, SIGCONT);
        ASSERT_TRUE(isContinued(child.waitForChange(WCONTINUED)));
        EXPECT_EQ(child.repaintRequests(), "TF");
        EXPECT_EQ(modesDifference(rawModeOf(found), modesOf(terminal.slave.get())), "");
    }
    quitAndExpectCleanExit(child, terminal, found);
}

TEST(PlatformStops, InAnOrphanedGroupTheStopIsDroppedAndTheProgramGoesOnRaw) {
    const PseudoTerminal terminal = openPseudoTerminal();
    const termios found = modesOf(terminal.slave.get());
    JobControlChild child;
    startJobControlChild(child, terminal, ProcessGroup::Orphaned);
    // Drains the drawing, so the check of the hand-back below sees just what the stop signal
    // caused.
    readMasterUntilMarker(terminal);
    ::kill(child.pid, SIGTSTP);
    // Answered only after the handler has run to its end.
    EXPECT_EQ(child.repaintRequests(), "TF");
    EXPECT_EQ(modesDifference(rawModeOf(found), modesOf(terminal.slave.get())), "");
    // The handler hands the terminal back before it can know that the stop will be dropped, so the
    // restore is in the output although no SIGCONT was ever sent.
    expectHandedBackOnScreen(readMasterUntilMarker(terminal));
    quitAndExpectCleanExit(child, terminal, found);
}

// ---- Ending on a terminal that takes no more output, or has gone ----

// Writes until the terminal takes no more: its reader has stopped reading.
// The kernel moves a pty's output on in the background, so room can open up
// again after a refusal, and a few bytes fit where a large write is refused:
// full is when not one more byte fits after a while.
void fillOutput(int descriptor) {
    constexpr int kSettleMilliseconds = 100;
    // Without O_NONBLOCK the first write that finds no room would block for good. The flag belongs
    // to the open terminal, which parent and child share after the fork, so the old flags are put
    // back at the end.
    const int flags = ::fcntl(descriptor, F_GETFL);
    ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    const std::string filler(4096, 'x');
    bool tookMore = true;
    // Ends after a full round in which neither size was taken. If round one writes something and
    // round two, 100 ms later, nothing, the second round is the last.
    while (tookMore) {
        tookMore = false;
        for (const std::size_t size : {filler.size(), std::size_t{1}}) {
            while (::write(descriptor, filler.data(), size) > 0) {
                tookMore = true;
            }
        }
        ::poll(nullptr, 0, kSettleMilliseconds);
    }
    ::fcntl(descriptor, F_SETFL, flags);
}

enum class FarEnd {
    StoppedReading,  // a frozen window: every write would wait forever
    Gone,            // the terminal hung up: every write fails
};

struct EndingCase {
    const char* name;
    int signalNumber;
    FarEnd farEnd;
};

class PlatformEndingTest : public testing::TestWithParam<EndingCase> {};

[[noreturn]] void runChildOnFullTerminal(const PseudoTerminal& terminal, int readyDescriptor) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    PosixPlatform platform(streamsOn(terminal));
    // Drawing first gives the handler something to restore, which the filled terminal then cannot
    // take.
    platform.display()->write(std::string(kCursorHidden) + std::string(kRedBlink));
    // Has to come after the drawing, which would itself block on a full terminal, and before the
    // ready byte, so that the signal meets the full state.
    fillOutput(terminal.slave.get());
    if (::write(readyDescriptor, &kReady, 1) != 1) {
        ::_exit(90);
    }
    for (;;) {
        ::pause();
    }
}

TEST_P(PlatformEndingTest, TheSignalEndsTheProgramWithoutWaitingOnTheTerminal) {
    PseudoTerminal terminal = openPseudoTerminal();
    const termios found = modesOf(terminal.slave.get());
    Pipe ready = openPipe();
    // Used here for its wait with a deadline and its clean-up; the child takes no commands, so
    // that pipe end stays empty.
    JobControlChild child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        runChildOnFullTerminal(terminal, ready.writeEnd.get());
    }
    ready.writeEnd = FileDescriptor();
    child.answers = std::move(ready.readEnd);
    ASSERT_EQ(child.receive(1), std::string(1, kReady));
    if (GetParam().farEnd == FarEnd::Gone) {
        terminal.master = FileDescriptor();
    }

    ::kill(child.pid, GetParam().signalNumber);
    const auto status = child.waitForChange(0);
    // waitForChange gives up after kPatience, so a handler stuck in a write fails here, and the
    // destructor then kills the child.
    ASSERT_TRUE(status) << "the program hangs on its terminal";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "exit status " << WEXITSTATUS(*status);
    EXPECT_EQ(WTERMSIG(*status), GetParam().signalNumber);
    if (GetParam().farEnd == FarEnd::StoppedReading) {
        // A restore that waited for the output to drain, as tcsetattr does with TCSADRAIN, would
        // never finish here, since nobody reads the master.
        EXPECT_EQ(modesDifference(found, modesOf(terminal.slave.get())), "");
        // The flag is shared with the child through the common open terminal, so a handler that
        // switched to non-blocking writes must have switched back before dying.
        EXPECT_EQ(::fcntl(terminal.slave.get(), F_GETFL) & O_NONBLOCK, 0)
            << "the shell's terminal was left non-blocking";
    }
}

INSTANTIATE_TEST_SUITE_P(
    FarEnds, PlatformEndingTest,
    testing::Values(EndingCase{"TerminateOnAFrozenWindow", SIGTERM, FarEnd::StoppedReading},
                    EndingCase{"HangUpOnAFrozenWindow", SIGHUP, FarEnd::StoppedReading},
                    EndingCase{"HangUpAfterTheTerminalWentAway", SIGHUP, FarEnd::Gone},
                    EndingCase{"TerminateAfterTheTerminalWentAway", SIGTERM, FarEnd::Gone}),
    caseName);

TEST(PlatformResize, AsksForOneRepaintAndChangesNothingElse) {
    const PseudoTerminal terminal = openPseudoTerminal();
    const termios found = modesOf(terminal.slave.get());
    JobControlChild child;
    startJobControlChild(child, terminal);
    readMasterUntilMarker(terminal);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Two resizes before the next frame still make one repaint.
        ::kill(child.pid, SIGWINCH);
        ::kill(child.pid, SIGWINCH);
        // Two signals give T followed by F: the request is a mark that is set, not a count, and
        // the first take clears it.
        EXPECT_EQ(child.repaintRequests(), "TF");
    }
    EXPECT_EQ(child.repaintRequests(), "FF");
    EXPECT_EQ(modesDifference(rawModeOf(found), modesOf(terminal.slave.get())), "");
    // A resize sends nothing by itself; drawing the new frame is left to whoever takes the repaint
    // request.
    EXPECT_EQ(readMasterUntilMarker(terminal), "");
    quitAndExpectCleanExit(child, terminal, found);
}

TEST(PlatformSignals, OnlyOneGuardAtATime) {
    const PseudoTerminal terminal = openPseudoTerminal();
    // A second terminal makes sure the refusal comes from the guard being taken in this process,
    // not from a clash over the same terminal.
    const PseudoTerminal other = openPseudoTerminal();
    PosixPlatform platform(streamsOn(terminal));
    EXPECT_THROW(PosixPlatform second(streamsOn(other)), std::logic_error);
    // The failed construction must leave the other terminal as it was, still in cooked mode, since
    // no destructor runs for an object whose constructor threw.
    EXPECT_EQ(modesOf(other.slave.get()).c_lflag & ICANON, static_cast<tcflag_t>(ICANON));
}

}  // namespace
}  // namespace morrowg1::platform
