// What the terminal shows it can do when asked at start: the probe's
// decisions from the answers real terminals gave, and the whole console on
// an emulated terminal that answers, answers late, answers garbage or never
// answers: the page exact, no key lost, no answer taken for a key.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "console/display/TerminalProbe.h"
#include "console/keys/KeyDecoder.h"
#include "console/page/Palette.h"
#include "console/rendering/TerminalSequences.h"
#include "tests/support/CaseName.h"
#include "tests/support/PageOnTerminal.h"
#include "tests/support/ProbeQueries.h"
#include "tests/support/TerminalConsole.h"

namespace morrowg1::console {
namespace {

using std::chrono::milliseconds;

// ---- The probe alone, on answers recorded from real terminals ------------

// Feeds the bytes through a key decoder that awaits answers, as the display
// does, and the answers to the probe; no key may come out of them.
void hearAll(TerminalProbe& probe, const std::string& bytes, int cursorReports) {
    KeyDecoder decoder;
    decoder.expectAnswers(cursorReports);
    std::vector<KeyString> keys;
    decoder.feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                 keys);
    EXPECT_TRUE(keys.empty()) << "an answer became a key";
    EXPECT_FALSE(decoder.awaitingAnswers()) << "no DA1 answer ended the batch";
    for (const TerminalAnswer& answer : decoder.takeAnswers()) {
        probe.hear(answer);
    }
}

struct TerminalAnswersCase {
    const char* name;
    ColourMode named;
    // What the terminal sent back to the first and to the second batch.
    std::string firstAnswers;
    std::string secondAnswers;
    TerminalCapabilities expected;
};

// Measured under Xvfb: xterm 379, rxvt-unicode 9.30, tmux 3.3a inside xterm.
const TerminalAnswersCase kTerminalAnswers[] = {
    {"Xterm",
     ColourMode::Standard16,
     "\x1b[5;14R\x1b[?2026;0$y\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
     "\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[25;3R\x1b[25;3R\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
     {.colourMode = ColourMode::TrueColour,
      .eraseCharacters = true,
      .repeatCharacter = true,
      .repeatBeyondAscii = true}},
    {"RxvtUnicode",
     ColourMode::Indexed256,
     "\x1b[5;14R\x1b[?2026;0$y\x1b[?1;2c",
     "\x1b[25;2R\x1b[25;2R\x1b[?1;2c",
     {.colourMode = ColourMode::Indexed256}},
    {"Tmux33a",
     ColourMode::Indexed256,
     "\x1b[5;14R\x1b[?1;2c",
     "\x1b[25;3R\x1b[25;2R\x1b[?1;2c",
     {.colourMode = ColourMode::Indexed256, .repeatCharacter = true}},
    {"KittyLike",
     ColourMode::Standard16,
     "\x1b[5;14R\x1b[?2026;2$y\x1b[?62;c",
     "\x1bP1$r0;48;2;1;2;3m\x1b\\\x1bP1+r524742=382F38\x1b\\\x1b[25;3R\x1b[25;3R\x1b[?62;c",
     {.colourMode = ColourMode::TrueColour,
      .eraseCharacters = true,
      .repeatCharacter = true,
      .repeatBeyondAscii = true,
      .synchronizedOutput = true}},
    {"PaletteOnlyXterm",
     ColourMode::Standard16,
     "\x1b[5;14R\x1b[?64;1c",
     "\x1bP1$r0;48;5;16m\x1b\\\x1bP0+r524742\x1b\\\x1b[25;3R\x1b[25;3R\x1b[?64;1c",
     {.colourMode = ColourMode::Standard16,
      .eraseCharacters = true,
      .repeatCharacter = true,
      .repeatBeyondAscii = true}},
    {"CursorReportsElsewhere",
     ColourMode::Standard16,
     "\x1b[5;14R\x1b[?1;2c",
     "\x1b[24;3R\x1b[25;99R\x1b[?1;2c",
     {.colourMode = ColourMode::Standard16}},
};

class TerminalAnswersTest : public testing::TestWithParam<TerminalAnswersCase> {};

TEST_P(TerminalAnswersTest, DecidesFromWhatTheTerminalShowed) {
    const TerminalAnswersCase& answers = GetParam();
    // terminfo lists ECH with back colour erase and REP, as xterm-256color's does.
    TerminalProbe probe(TerminalCapabilities{.colourMode = answers.named,
                                             .eraseCharacters = true,
                                             .repeatCharacter = true,
                                             .repeatBeyondAscii = true,
                                             .synchronizedOutput = true});
    hearAll(probe, answers.firstAnswers, TerminalProbe::kFirstCursorReports);
    EXPECT_EQ(probe.startCursor(), (CursorReport{5, 14}));
    ASSERT_TRUE(probe.wantsSecondQueries());
    EXPECT_EQ(probe.secondQueries(kPageRows), kColourQueries + repeatProbe(kPageRows));
    hearAll(probe, answers.secondAnswers, TerminalProbe::kSecondCursorReports);
    EXPECT_FALSE(probe.wantsSecondQueries());
    EXPECT_EQ(probe.capabilities(), answers.expected);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalAnswersTest, testing::ValuesIn(kTerminalAnswers),
                         caseName);

TEST(TerminalProbeTest, ATerminalThatAnswersNothingGetsNothingItDidNotShow) {
    TerminalProbe probe(TerminalCapabilities{
        .colourMode = ColourMode::Indexed256, .eraseCharacters = true, .repeatCharacter = true});
    EXPECT_EQ(TerminalProbe::firstQueries(), kFirstQueries);
    probe.giveUp();
    EXPECT_FALSE(probe.wantsSecondQueries());
    EXPECT_EQ(probe.startCursor(), std::nullopt);
    EXPECT_EQ(probe.capabilities(), TerminalCapabilities{.colourMode = ColourMode::Indexed256});
}

TEST(TerminalProbeTest, TheLinuxConsoleIsNotSentControlStrings) {
    // It takes ESC P for something else and would print the rest.
    TerminalProbe probe(TerminalCapabilities{});
    hearAll(probe, "\x1b[3;1R\x1b[?6c", TerminalProbe::kFirstCursorReports);
    EXPECT_FALSE(probe.wantsSecondQueries());
    EXPECT_EQ(probe.startCursor(), (CursorReport{3, 1}));
}

TEST(TerminalProbeTest, AColourMadeOf24BitsAlreadyIsNotAskedAbout) {
    TerminalProbe probe(TerminalCapabilities{.colourMode = ColourMode::TrueColour});
    hearAll(probe, "\x1b[3;1R\x1b[?1;2c", TerminalProbe::kFirstCursorReports);
    EXPECT_EQ(probe.secondQueries(kPageRows), repeatProbe(kPageRows));
}

TEST(TerminalProbeTest, AnswersAfterGivingUpAreNotHeard) {
    TerminalProbe probe(TerminalCapabilities{});
    hearAll(probe, "\x1b[3;1R\x1b[?1;2c", TerminalProbe::kFirstCursorReports);
    (void)probe.secondQueries(kPageRows);
    probe.giveUp();
    hearAll(probe, "\x1b[25;3R\x1b[25;3R\x1b[?1;2c", TerminalProbe::kSecondCursorReports);
    EXPECT_FALSE(probe.capabilities().repeatCharacter);
}

TEST(TerminalProbeTest, ACodePage437TerminalIsProbedAndKeptInItsOwnBytes) {
    TerminalProbe probe(TerminalCapabilities{.codePage437 = true});
    hearAll(probe, "\x1b[3;1R\x1b[?1;2c", TerminalProbe::kFirstCursorReports);
    const std::string queries = probe.secondQueries(kPageRows);
    EXPECT_NE(queries.find("\xB0"), std::string::npos);
    EXPECT_EQ(queries.find("\u2591"), std::string::npos);
    probe.giveUp();
    EXPECT_TRUE(probe.capabilities().codePage437);
}

// ---- The console on an emulated terminal ---------------------------------

// Rows of one glyph each, ASCII and not, in several colours: the runs that
// REP would shorten, with the PC's brown among the colours.
std::vector<std::uint8_t> pictureOfRuns() {
    const std::uint8_t glyphs[] = {0xB2, 'x', 0xB0, 0xDB, '-', 0xC4};
    const std::uint8_t attributes[] = {0x06, 0x1E, 0x47, 0x60};
    std::vector<std::uint8_t> picture;
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            picture.push_back(glyphs[(row + column / 40) % std::size(glyphs)]);
            picture.push_back(attributes[row % std::size(attributes)]);
        }
    }
    return picture;
}

// The picture loaded and shown, as the intro's first operation does; the
// key that poll took, if any.
KeyString showPicture(TerminalConsole& run, const std::vector<std::uint8_t>& picture) {
    TextScreen& screen = run.console.screen();
    screen.writePageBytes(0, picture);
    screen.placeCursor(1, 1);
    return run.console.pollKey();
}

// The page as the console holds it (scrolled once where the shell left the
// cursor on the bottom row), exact on the terminal.
std::string differenceFromThePage(TerminalConsole& run, ColourMode mode) {
    return firstDifferenceFromPage(run.terminal.screen, run.console.screen().page(), mode);
}

// Whether a REP (CSI n b) follows the glyph anywhere in the bytes.
bool sentRepeatAfter(std::string_view bytes, std::string_view glyph) {
    for (std::size_t at = bytes.find(glyph); at != std::string_view::npos;
         at = bytes.find(glyph, at + 1)) {
        std::size_t next = at + glyph.size();
        if (bytes.substr(next, 2) != "\x1b[") {
            continue;
        }
        next += 2;
        while (next < bytes.size() && bytes[next] >= '0' && bytes[next] <= '9') {
            ++next;
        }
        if (next < bytes.size() && bytes[next] == 'b') {
            return true;
        }
    }
    return false;
}

struct RepeatCase {
    const char* name;
    Repeats repeats;
    bool repeatAfterAscii;
    bool repeatAfterBlock;
};

const RepeatCase kRepeatCases[] = {
    {"EveryGlyph", Repeats::EveryGlyph, true, true},
    {"AsciiOnly", Repeats::AsciiOnly, true, false},
    {"None", Repeats::None, false, false},
};

class RepeatProbeTest : public testing::TestWithParam<RepeatCase> {};

// What the terminal does with REP decides what it is sent; the page is exact
// on each, and the probe's glyphs are gone.
TEST_P(RepeatProbeTest, ThePageIsExactWhateverTheTerminalRepeats) {
    TerminalConsole run("\x1b[5;1Huser@host:~$ ");
    run.terminal.repeats = GetParam().repeats;
    const std::vector<std::uint8_t> picture = pictureOfRuns();
    showPicture(run, picture);
    EXPECT_EQ(differenceFromThePage(run, ColourMode::Standard16), "");
    const std::string& sent = run.terminal.received;
    const std::size_t probeAt = sent.find(repeatProbe(kPageRows));
    ASSERT_NE(probeAt, std::string::npos);
    const std::string_view frames =
        std::string_view(sent).substr(probeAt + repeatProbe(kPageRows).size());
    EXPECT_EQ(sentRepeatAfter(frames, "x"), GetParam().repeatAfterAscii);
    EXPECT_EQ(sentRepeatAfter(frames, "\u2593"), GetParam().repeatAfterBlock);
}

INSTANTIATE_TEST_SUITE_P(Terminals, RepeatProbeTest, testing::ValuesIn(kRepeatCases), caseName);

TEST(StartQueriesTest, TheProbeGlyphsGoOnlyWhereAWholePageIsDrawnFirst) {
    // The first operation prints a line over the shell's screen: only the
    // first batch goes out, and no glyph of the probe ever shows.
    TerminalConsole run("\x1b[3;1Huser@host:~$ morrowg1\x1b[4;1H");
    run.terminal.repeats = Repeats::None;
    std::vector<std::string> bottomRows;
    run.terminal.onWrite = [&](const VirtualTerminal& screen) {
        bottomRows.push_back(screen.rowText(kPageRows));
    };
    run.console.screen().printText("x");
    run.console.pollKey();
    EXPECT_TRUE(run.terminal.received.starts_with(kFirstQueries));
    EXPECT_EQ(run.terminal.received.find(kColourQueries), std::string::npos);
    EXPECT_EQ(run.terminal.screen.rowText(3), "user@host:~$ morrowg1");
    showPicture(run, pictureOfRuns());
    EXPECT_EQ(run.terminal.received.find(repeatProbe(kPageRows)), std::string::npos);
    EXPECT_EQ(differenceFromThePage(run, ColourMode::Standard16), "");
    for (const std::string& row : bottomRows) {
        EXPECT_EQ(row.find("A"), std::string::npos);
    }
}

TEST(StartQueriesTest, ATerminalThatNeverAnswersCostsOneWaitAndKeepsItsKeys) {
    TerminalConsole run("\x1b[5;1Huser@host:~$ ");
    run.terminal.answersQueries = false;
    run.terminal.repeats = Repeats::None;
    run.terminal.keys.add("ab");
    const TimePoint start = run.clock.now();
    EXPECT_EQ(showPicture(run, pictureOfRuns()), "a");
    EXPECT_EQ(run.clock.now() - start, milliseconds(200)) << "one time-out, not two";
    EXPECT_EQ(run.terminal.received.find(repeatProbe(kPageRows)), std::string::npos);
    EXPECT_EQ(differenceFromThePage(run, ColourMode::Standard16), "");
    EXPECT_EQ(run.console.pollKey(), "b");
}

TEST(StartQueriesTest, AnswersThatComeTooLateAreNeitherUsedNorKeys) {
    TerminalConsole run("\x1b[5;1Huser@host:~$ ");
    run.terminal.answerLatency = milliseconds(300);
    run.terminal.repeats = Repeats::None;
    const std::vector<std::uint8_t> picture = pictureOfRuns();
    showPicture(run, picture);
    EXPECT_EQ(differenceFromThePage(run, ColourMode::Standard16), "");
    run.terminal.keys.add("k", 1'000'000);
    // The late cursor report (5;14R, Alt+Shift+F3 were it a key) is swallowed.
    EXPECT_EQ(run.console.pollKey(), "");
    while (!run.terminal.keys.exhausted()) {
        const KeyString key = run.console.pollKey();
        EXPECT_TRUE(key.empty() || key == "k") << "not a key typed: " << key;
    }
    EXPECT_EQ(run.terminal.received.find(repeatProbe(kPageRows)), std::string::npos);
}

TEST(StartQueriesTest, GarbageForAnswersChangesNothingAndLosesNoKey) {
    TerminalConsole run("\x1b[5;1Huser@host:~$ ");
    run.terminal.repeats = Repeats::None;
    // Keys typed among the answers, and answers no query asked for.
    run.terminal.rewriteAnswers = [](const std::string& answers) {
        return "a\x1b[?2026;9$y\x1bP1$r38;2;1;2;3m\x1b\\\x1b[999;1R\x1bP1+rZZ\x1b\\b" + answers +
               "c";
    };
    std::string typed = showPicture(run, pictureOfRuns());
    EXPECT_EQ(differenceFromThePage(run, ColourMode::Standard16), "");
    for (int poll = 0; poll < 5; ++poll) {
        typed += run.console.pollKey();
    }
    EXPECT_EQ(typed, "abcabc") << "each batch's keys, in order";
}

TEST(StartQueriesTest, TwentyFourBitColourWhereTheTerminalConfirmsIt) {
    TerminalConsole run("\x1b[5;1Huser@host:~$ ");
    run.terminal.screen.answerControlStrings(true);
    const std::vector<std::uint8_t> picture = pictureOfRuns();
    showPicture(run, picture);
    EXPECT_EQ(differenceFromThePage(run, ColourMode::TrueColour), "");
    const TerminalCell brown = run.terminal.screen.cell(1, 1);
    EXPECT_EQ(brown.foreground, (Rgb{0xAA, 0x55, 0x00}));
    EXPECT_EQ(brown.foregroundIndex, std::nullopt);
}

// ---- The window around the page ------------------------------------------

constexpr WindowSize kLarger{30, 100};

std::string shellDebris() {
    std::string screen;
    for (int row = 1; row <= kLarger.rows; ++row) {
        screen += "\x1b[" + std::to_string(row) + ";1H" + std::string(kLarger.columns, '#');
    }
    return screen;
}

TEST(LargerWindowTest, FromTheFirstFrameOnlyThePageShows) {
    TerminalConsole run(shellDebris(), kLarger);
    const std::vector<std::uint8_t> picture = pictureOfRuns();
    showPicture(run, picture);
    EXPECT_EQ(differenceFromThePage(run, ColourMode::Standard16), "");
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = kPageColumns + 1; column <= kLarger.columns; ++column) {
            ASSERT_EQ(run.terminal.screen.glyph(row, column), U' ') << row << ", " << column;
        }
    }
    for (int row = kPageRows + 1; row <= kLarger.rows; ++row) {
        EXPECT_EQ(run.terminal.screen.rowText(row), "") << "row " << row;
    }
}

TEST(LargerWindowTest, AFirstOperationThatIsNoPictureLeavesTheShellsText) {
    TerminalConsole run(shellDebris(), kLarger);
    run.console.screen().placeCursor(1, 1);
    run.console.screen().printText("report");
    run.console.pollKey();
    EXPECT_EQ(run.terminal.screen.rowText(1), "report" + std::string(kLarger.columns - 6, '#'));
    EXPECT_EQ(run.terminal.screen.rowText(kLarger.rows), std::string(kLarger.columns, '#'));
}

}  // namespace
}  // namespace morrowg1::console
