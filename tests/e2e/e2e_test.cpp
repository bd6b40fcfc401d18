// The real program in a real pseudo-terminal, read back through a terminal
// emulator: what a person at an 80 x 25 terminal would see and get back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/EmulatedScreen.h"
#include "tests/e2e/IntroSession.h"
#include "tests/e2e/PtyRun.h"
#include "tests/e2e/ScreenReading.h"
#include "tests/e2e/WindowLibraries.h"
#include "tests/support/CaseName.h"
#include "tests/support/IntroTexts.h"
#include "tests/support/PageOnTerminal.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::e2e {
namespace {

using namespace std::chrono_literals;
using console::ColourIndex;

// The two pens story text may appear in. Which one depends on the colour the first shimmer left
// set when its key arrived, so a test that types at no fixed moment accepts either.
constexpr ColourIndex kDarkGrey = 8;
constexpr ColourIndex kBrightWhite = 15;

// Gathers the distinct foregrounds under the page's visible glyphs. Text drawn in one pen gives a
// set of one, such as {8}, while a single stray cell adds a second member and breaks an equality
// check. The page's first line sits on kStoryTopRow and its first character in kStoryColumn.
template <std::size_t lineCount>
std::set<int> storyColours(const VirtualTerminal& terminal,
                           const std::array<std::string_view, lineCount>& page,
                           ColourNaming naming) {
    std::set<int> colours;
    for (std::size_t line = 0; line < lineCount; ++line) {
        const int row = kStoryTopRow + static_cast<int>(line);
        for (std::size_t offset = 0; offset < page[line].size(); ++offset) {
            // A space shows no foreground, so its pen says nothing about how the text looks and is
            // left out.
            if (page[line][offset] != ' ') {
                const auto colour = pcForeground(
                    terminal.cell(row, kStoryColumn + static_cast<int>(offset)), naming);
                // A cell whose colour names none of the PC colours counts as -1. Dropping it
                // instead would let wrongly coloured text pass as long as some other glyph was
                // right.
                colours.insert(colour ? *colour : -1);
            }
        }
    }
    return colours;
}

// The same collection for a single line of text that starts in column 1, with the same -1 for a
// colour that cannot be named.
std::set<int> textColours(const VirtualTerminal& terminal, int row, std::string_view text,
                          ColourNaming naming) {
    std::set<int> colours;
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        if (text[offset] != ' ') {
            const auto colour =
                pcForeground(terminal.cell(row, 1 + static_cast<int>(offset)), naming);
            colours.insert(colour ? *colour : -1);
        }
    }
    return colours;
}

// Makes line ends visible in a failure message: a carriage return and a line feed come out as the
// four characters \r\n rather than breaking the message up. Other bytes pass through unchanged.
std::string escaped(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        if (byte == '\r') {
            text += "\\r";
        } else if (byte == '\n') {
            text += "\\n";
        } else {
            text += byte;
        }
    }
    return text;
}

// ---------------------------------------------------------------------------
// The shimmer: glyphs, colours, and the sweep as the terminal receives it.

std::string namingName(const ::testing::TestParamInfo<ColourNaming>& info) {
    // The names become part of the test names, so they have to differ from one another and hold
    // only letters, digits and underscores.
    switch (info.param) {
        case ColourNaming::Standard16:
            return "Standard16";
        case ColourNaming::Indexed256:
            return "Indexed256";
        case ColourNaming::TrueColour:
            return "TrueColour";
    }
    return "";
}

// Runs once for each way the terminal may be told colours, since the highlight is found by its
// colour.
class ShimmerTest : public PreconditionsTest, public ::testing::WithParamInterface<ColourNaming> {};

// The bright glyph runs 1..23, 25, 23..1 and round again.
int nextInSweep(int slot, bool& rightwards) {
    // Gives the slot that must follow the given one and turns the direction flag round at the
    // ends. Going right, 22 leads to 23, 23 to 25, and 25 flips the flag and leads back to 23;
    // going left, 1 flips it and leads to 2. Slot 24 is stepped over both ways.
    if (rightwards) {
        if (slot == 25) {
            rightwards = false;
            return 23;
        }
        return slot == 23 ? 25 : slot + 1;
    }
    if (slot == 1) {
        rightwards = true;
        return 2;
    }
    // Covers slot 25 when the flag already says leftwards; the answer is 23 either way.
    return slot == 25 ? 23 : slot - 1;
}

TEST_P(ShimmerTest, HighlightSweepsAlongThePromptOnRow23) {
    Session session({.naming = GetParam()});
    // The highlights in the order they appeared, with repeats of the same slot in a row folded
    // into one entry.
    std::vector<int> seen;
    bool cursorShownDuringShimmer = false;
    // A whole cycle out and back, sampled after every update the terminal gets.
    const bool sweptOutAndBack = session.waitFor([&](const VirtualTerminal& terminal) {
        const auto slot = session.highlight();
        // Several updates may arrive while the same glyph is bright, so only a change is recorded.
        // The cursor is sampled at those same moments, and having been visible at one of them is
        // remembered to the end.
        if (slot && (seen.empty() || seen.back() != *slot)) {
            seen.push_back(*slot);
            cursorShownDuringShimmer = cursorShownDuringShimmer || terminal.cursorVisible();
        }
        const bool reachedRightEnd = std::find(seen.begin(), seen.end(), 25) != seen.end();
        // Slots 1 to 3 also occur at the very start, so being near the left end counts only once
        // 25 has been seen. A run such as 1, 2 ... 23, 25, 23 ... 3 therefore satisfies it, and
        // both turns up to there lie in the record.
        return reachedRightEnd && !seen.empty() && seen.back() <= 3;
    });
    ASSERT_TRUE(sweptOutAndBack) << "highlights seen: " << ::testing::PrintToString(seen) << "\n"
                                 << session.dump();
    EXPECT_FALSE(cursorShownDuringShimmer);
    EXPECT_EQ(seen.front(), 1) << "the first frame has glyph 1 bright";
    // Each frame reaches the terminal whole, so every step of the sweep is seen.
    bool rightwards = true;
    // Starts at the second entry because each step is judged against the one before it. The wait
    // above succeeded, so there is at least one entry to start from.
    for (std::size_t index = 1; index < seen.size(); ++index) {
        EXPECT_EQ(seen[index], nextInSweep(seen[index - 1], rightwards))
            << "after " << seen[index - 1] << " in " << ::testing::PrintToString(seen);
        // The direction is taken afresh from what was really seen, not from what was expected, so
        // one wrong step is reported once and does not make the later ones fail with it.
        rightwards = seen[index] > seen[index - 1];
    }
    // The picture's own rows stay as loaded.
    const auto zor1 = loadPicture(picturePath(1));
    // Rows count from 1, which leaves 0 free to mean that every row in the range matched. The
    // prompt covers only columns 1 to 25 of its row, so the rest of that row is compared
    // separately.
    EXPECT_EQ(firstRowNotShowing(session.terminal(), zor1, 1, 22), 0) << session.dump();
    EXPECT_TRUE(rowShowsPicture(session.terminal(), zor1, kPromptRow, 26, 80)) << session.dump();
}

INSTANTIATE_TEST_SUITE_P(ColourNamings, ShimmerTest,
                         ::testing::Values(ColourNaming::Standard16, ColourNaming::Indexed256,
                                           ColourNaming::TrueColour),
                         namingName);

// ---------------------------------------------------------------------------
// The picture in its own colours whatever the shell left in the pen.

struct ShellPenCase {
    // One pen left behind by the shell and the colour naming it is tried with. The naming sets up
    // the session and the mode judges the cells, so the two have to describe the same kind of
    // terminal.
    const char* name;
    ColourNaming naming;
    console::ColourMode mode;
    std::string_view pen;
};

// googletest finds this by its signature and prints the case's name in failures in place of the
// raw bytes of the struct.
void PrintTo(const ShellPenCase& penCase, std::ostream* out) {
    *out << penCase.name;
}

class ShellPenTest : public PreconditionsTest,
                     public ::testing::WithParamInterface<ShellPenCase> {};

// The bold, underline, reverse or colours the shell left on must not leak into anything the
// program draws, so all 2000 cells are looked at, not only those with glyphs.
TEST_P(ShellPenTest, PictureShowsInItsColoursAndNothingElse) {
    Session session({.naming = GetParam().naming, .shellPen = GetParam().pen});
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    const auto zor1 = loadPicture(picturePath(1));
    EXPECT_EQ(firstRowNotShowing(session.terminal(), zor1, 1, 22), 0) << session.dump();
    for (int row = 1; row <= kTerminalRows; ++row) {
        for (int column = 1; column <= kTerminalColumns; ++column) {
            const console::TerminalCell shown = session.terminal().cell(row, column);
            // In the page's bytes a cell's attribute follows its character, hence the one added to
            // the cell's offset.
            const console::Attribute attribute = zor1[console::cellOffset(row, column) + 1];
            SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
            // The prompt's row carries the shimmer's own moving colours, which the picture's
            // attributes do not predict. Only the colour comparison skips it; the check for leaked
            // pen styles still covers it.
            if (row != kPromptRow) {
                // An assertion rather than an expectation: a leaked pen usually spoils the whole
                // screen, and stopping at the first bad cell avoids up to 2000 failures saying the
                // same thing.
                ASSERT_TRUE(console::showsColours(shown, console::foregroundOf(attribute),
                                                  console::backgroundOf(attribute),
                                                  GetParam().mode));
            }
            ASSERT_FALSE(shown.bold || shown.underline || shown.reverse);
        }
    }
}

// Each style is tried alone under a different naming, then bold, underline and reverse together
// with red on green, where a reset that undid only some of them would show.
INSTANTIATE_TEST_SUITE_P(
    Pens, ShellPenTest,
    ::testing::Values(ShellPenCase{"BoldIn16", ColourNaming::Standard16,
                                   console::ColourMode::Standard16, "\x1b[1m"},
                      ShellPenCase{"UnderlineIn256", ColourNaming::Indexed256,
                                   console::ColourMode::Indexed256, "\x1b[4m"},
                      ShellPenCase{"ReverseInTrueColour", ColourNaming::TrueColour,
                                   console::ColourMode::TrueColour, "\x1b[7m"},
                      ShellPenCase{"AllThreeOnColoursIn16", ColourNaming::Standard16,
                                   console::ColourMode::Standard16, "\x1b[1;4;7;31;42m"}),
    console::caseName);

// ---------------------------------------------------------------------------
// Keys as terminals send them: each ends the shimmer as one key.

struct KeyCase {
    // The bytes a terminal sends for one key press, from a single control byte up to the six bytes
    // of Ctrl+Right.
    const char* name;
    std::string_view bytes;
};

class KeyTest : public PreconditionsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, EndsTheShimmerAsOneKeyAndTheIntroGoesOn) {
    Session session;
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    // Taken before the key is sent, because the wipe starts on the key and its progress can only
    // be judged against the full screen it started from.
    const auto beforeWipe = glyphsOf(session.terminal());
    session.run().sendKeys(GetParam().bytes);
    bool sawWipeUnderway = false;
    const bool pageShown = session.waitFor([&](const VirtualTerminal& terminal) {
        // A half-wiped screen exists only in passing, so having seen one is kept as a flag while
        // the wait itself goes on until the story page is there.
        sawWipeUnderway = sawWipeUnderway || partlyWipedInOrder(beforeWipe, terminal, kWholeScreen);
        return showsStoryPage(terminal, kStoryPageOne);
    });
    ASSERT_TRUE(pageShown) << session.dump();
    EXPECT_TRUE(sawWipeUnderway);
    // For Ctrl+C this is the point of the case: the byte has to arrive as a key and not be turned
    // by the terminal into an interrupt that kills the program.
    EXPECT_TRUE(session.run().running());
    // A sequence split into several keys would go on to end the next wait.
    session.run().pumpFor(300ms);
    EXPECT_TRUE(showsStoryPage(session.terminal(), kStoryPageOne)) << session.dump();
    EXPECT_TRUE(session.run().running());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         ::testing::Values(KeyCase{"CtrlC", "\x03"}, KeyCase{"Letter", "a"},
                                           KeyCase{"Enter", "\r"}, KeyCase{"F1", "\x1bOP"},
                                           KeyCase{"Up", "\x1b[A"}, KeyCase{"F5", "\x1b[15~"},
                                           KeyCase{"CtrlRight", "\x1b[1;5C"}),
                         console::caseName);

// Sends a plain letter, an arrow and a function key one after another, each only once the stage it
// should end is on the screen. A key sent sooner could be taken by an earlier stage and prove
// nothing about the later one.
TEST_F(PreconditionsTest, DecodedKeysEndTheWaitsToo) {
    Session session;
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    session.run().sendKeys("x");
    ASSERT_TRUE(session.waitFor([](const VirtualTerminal& t) {
        return showsStoryPage(t, kStoryPageOne);
    })) << session.dump();
    session.run().sendKeys("\x1b[A");  // Up
    ASSERT_TRUE(session.waitFor([](const VirtualTerminal& t) {
        return showsStoryPage(t, kStoryPageTwo);
    })) << session.dump();
    session.run().sendKeys("\x1bOP");  // F1
    const auto zor3 = loadPicture(picturePath(3));
    ASSERT_TRUE(session.waitFor([&](const VirtualTerminal& t) {
        return showsPicture(t, zor3, 25);
    })) << session.dump();
}

// ---------------------------------------------------------------------------
// The whole intro, and what the terminal is left with.

class WholeIntroTest : public PreconditionsTest,
                       public ::testing::WithParamInterface<ColourNaming> {};

// Walks through every stage with one key each: shimmer, story page 1, story page 2, the third
// picture and the closing shimmer under the credits. Each key waits for its stage to be complete,
// so what is checked in between is a screen at rest or the shimmer.
TEST_P(WholeIntroTest, RunsToTheCreditsAndHandsTheTerminalBack) {
    Session session({.naming = GetParam()});
    const auto zor2 = loadPicture(picturePath(2));
    const auto zor3 = loadPicture(picturePath(3));
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    EXPECT_FALSE(session.terminal().cursorVisible());
    session.run().sendKeys(" ");

    ASSERT_TRUE(session.waitFor([](const VirtualTerminal& t) {
        return showsStoryPage(t, kStoryPageOne);
    })) << session.dump();
    EXPECT_EQ(firstRowNotShowing(session.terminal(), zor2, 1, kStoryTopRow - 1), 0)
        << session.dump();
    const auto colours = storyColours(session.terminal(), kStoryPageOne, session.naming());
    // Must hold before the set's first member is read: with no colour at all there would be
    // nothing to read, and with two it would be chance which one the later pages are compared
    // with.
    ASSERT_EQ(colours.size(), 1u) << "story page 1 is drawn in one colour";
    const int textColour = *colours.begin();
    // The exact colour depends on when the key landed, but whichever it was has to stay for page 2
    // and the credits, so it is kept for those checks.
    EXPECT_TRUE(textColour == kDarkGrey || textColour == kBrightWhite) << textColour;
    // The second wipe clears only the text box, so it needs its own starting screen, with page 1
    // on it.
    const auto beforeBoxWipe = glyphsOf(session.terminal());
    session.run().sendKeys(" ");

    bool sawBoxWipeUnderway = false;
    ASSERT_TRUE(session.waitFor([&](const VirtualTerminal& terminal) {
        sawBoxWipeUnderway =
            sawBoxWipeUnderway || partlyWipedInOrder(beforeBoxWipe, terminal, kTextBox);
        return showsStoryPage(terminal, kStoryPageTwo);
    })) << session.dump();
    EXPECT_TRUE(sawBoxWipeUnderway);
    // Nothing between the two pages may change the pen, so page 2 has exactly the one colour page
    // 1 had.
    EXPECT_EQ(storyColours(session.terminal(), kStoryPageTwo, session.naming()),
              std::set{textColour});
    // The box wipe cleared what page 1 had below page 2; the picture around it stays.
    EXPECT_TRUE(cellsBlank(session.terminal(), 22, kTextBox.left, kTextBox.right))
        << session.dump();
    EXPECT_TRUE(cellsBlank(session.terminal(), 23, kTextBox.left, kTextBox.right))
        << session.dump();
    // On the rows the box occupies, the picture has to survive in the columns to its left and
    // right; the full rows above and below the box are checked after this.
    for (int row = kTextBox.top; row <= kTextBox.bottom; ++row) {
        EXPECT_TRUE(rowShowsPicture(session.terminal(), zor2, row, 1, kTextBox.left - 1)) << row;
        EXPECT_TRUE(rowShowsPicture(session.terminal(), zor2, row, kTextBox.right + 1, 80)) << row;
    }
    EXPECT_EQ(firstRowNotShowing(session.terminal(), zor2, 1, kTextBox.top - 1), 0)
        << session.dump();
    EXPECT_EQ(firstRowNotShowing(session.terminal(), zor2, kTextBox.bottom + 1, 25), 0)
        << session.dump();
    session.run().sendKeys(" ");

    ASSERT_TRUE(session.waitFor([&](const VirtualTerminal& t) {
        return showsPicture(t, zor3, 25);
    })) << session.dump();
    session.run().sendKeys(" ");

    ASSERT_TRUE(session.waitFor([&](const VirtualTerminal& t) {
        // The credits are on the screen before the second shimmer draws its prompt, so waiting for
        // them alone could end too early for the key that follows to be sent to a sweeping prompt.
        return showsCredits(t) && session.highlight().has_value();
    })) << session.dump();
    EXPECT_EQ(textColours(session.terminal(), 1, kFirstCredit, session.naming()),
              std::set{textColour});
    EXPECT_EQ(textColours(session.terminal(), 3, kSecondCredit, session.naming()),
              std::set{textColour});
    // Blank rows between and below the credit lines and around the prompt show that nothing of the
    // third picture is left there.
    for (const int row : {2, 4, 5, 24, 25}) {
        EXPECT_TRUE(rowBlank(session.terminal(), row)) << row << "\n" << session.dump();
    }
    session.run().sendKeys(" ");

    // The result is empty if the program has not ended in time, so it is asserted before its
    // fields are read.
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    // The screen is looked at again after the exit, because handing the terminal back must not
    // clear the credits or the prompt.
    EXPECT_TRUE(showsCredits(session.terminal())) << session.dump();
    EXPECT_TRUE(session.highlight().has_value()) << "the last frame stays\n" << session.dump();
    EXPECT_TRUE(rowBlank(session.terminal(), 25)) << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible());
    expectModesRestored(session.run());
}

INSTANTIATE_TEST_SUITE_P(ColourNamings, WholeIntroTest,
                         ::testing::Values(ColourNaming::Standard16, ColourNaming::Indexed256,
                                           ColourNaming::TrueColour),
                         namingName);

TEST_F(PreconditionsTest, TerminationSignalInTheShimmerHandsTheTerminalBack) {
    Session session;
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    session.run().sendSignal(SIGTERM);
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    // With exited false, code holds the signal's number. The terminal is put right and the program
    // still dies by the signal, so its parent learns the real cause rather than an ordinary exit
    // status.
    EXPECT_TRUE(!status->exited && status->code == SIGTERM) << describe(*status);
    EXPECT_TRUE(session.terminal().cursorVisible()) << session.dump();
    expectModesRestored(session.run());
}

// What a program on a terminal needs, and no window's libraries: those are
// loaded only with a window.
TEST_F(PreconditionsTest, OnTheTerminalNoLibraryOfAWindowIsMapped) {
    Session session;
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    // Asked while the program still runs, since a process that has ended has nothing mapped.
    // Comparing with an empty list makes a failure print the names of the libraries found.
    EXPECT_EQ(windowLibrariesMappedBy(session.run().pid()), std::vector<std::string>{});
    session.run().sendSignal(SIGTERM);
    EXPECT_TRUE(session.run().waitForExit());
}

// ---------------------------------------------------------------------------
// Redirected standard input: one byte per poll, its end ends the program.

TEST_F(PreconditionsTest, EmptyInputEndsAtTheFirstPollWithoutAPromptFrame) {
    // Declared before the session so that it is destroyed after it and the input file stays in
    // place as long as the session lives.
    TemporaryDirectory directory;
    Session session({.standardInputFile = writeInputFile(directory, "")});
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_NE(textAt(session.terminal(), kPromptRow, 1, 25), kPromptText) << session.dump();
    // Two endings are right: the program finished before it drew anything, leaving the shell's
    // line on row 5, or the first picture is up. The picture is compared over all 25 rows, the
    // prompt's included, so a prompt frame would not pass.
    const bool shellUntouched = session.terminal().rowText(5) == "user@host:~$";
    EXPECT_TRUE(shellUntouched || showsPicture(session.terminal(), loadPicture(picturePath(1)), 25))
        << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible());
    expectModesRestored(session.run());
}

// How many bytes the input file holds and the screen the program must end on for that many. The
// text in stage only serves the failure message.
struct InputCase {
    int byteCount;
    const char* stage;
    std::function<bool(const VirtualTerminal&)> showsStage;
};

class InputFileTest : public PreconditionsTest, public ::testing::WithParamInterface<InputCase> {};

// A story page as it stands in the runs fed from a file. Page 2 is the shorter one, so rows 22 and
// 23 of the box must also be blank, or leftovers of page 1 would go unnoticed. Any number other
// than 1 means page 2.
bool showsStoryOverZor2(const VirtualTerminal& terminal, int pageNumber) {
    const auto zor2 = loadPicture(picturePath(2));
    const bool page = pageNumber == 1
                          ? showsStoryPage(terminal, kStoryPageOne)
                          : showsStoryPage(terminal, kStoryPageTwo) &&
                                cellsBlank(terminal, 22, kTextBox.left, kTextBox.right) &&
                                cellsBlank(terminal, 23, kTextBox.left, kTextBox.right);
    // The first shimmer took its key at its first poll: colour 8 left set.
    const auto colours = pageNumber == 1
                             ? storyColours(terminal, kStoryPageOne, ColourNaming::Standard16)
                             : storyColours(terminal, kStoryPageTwo, ColourNaming::Standard16);
    // The key's moment is fixed by the file, so exactly dark grey is required here and bright
    // white is not accepted. The picture is checked on row 24 but not on row 25, which is blank
    // once the program has ended.
    return page && colours == std::set<int>{kDarkGrey} &&
           firstRowNotShowing(terminal, zor2, 1, kStoryTopRow - 1) == 0 &&
           rowShowsPicture(terminal, zor2, 24);
}

// With a slot given, that glyph must be the bright one. With none, a missing highlight is not
// enough, since a prompt without a bright glyph would have none either, so the prompt's row must
// be blank too.
bool showsCreditsWithPrompt(const VirtualTerminal& terminal, std::optional<int> highlight) {
    return showsCredits(terminal) &&
           textColours(terminal, 1, kFirstCredit, ColourNaming::Standard16) ==
               std::set<int>{kDarkGrey} &&
           promptHighlight(terminal, ColourNaming::Standard16) == highlight &&
           (highlight || rowBlank(terminal, kPromptRow));
}

// The functions from here on fix the extra argument, so that each fits the one-parameter predicate
// an InputCase holds.
bool showsStoryPage1OverZor2(const VirtualTerminal& terminal) {
    return showsStoryOverZor2(terminal, 1);
}
bool showsStoryPage2OverZor2(const VirtualTerminal& terminal) {
    return showsStoryOverZor2(terminal, 2);
}
// Only 24 rows are compared, since row 25 is expected blank after the end.
bool showsZor3(const VirtualTerminal& terminal) {
    return showsPicture(terminal, loadPicture(picturePath(3)), 24);
}
bool showsCreditsWithoutPrompt(const VirtualTerminal& terminal) {
    return showsCreditsWithPrompt(terminal, std::nullopt);
}
bool showsCreditsWithSecondFrame(const VirtualTerminal& terminal) {
    return showsCreditsWithPrompt(terminal, 2);
}
std::string inputCaseName(const ::testing::TestParamInfo<InputCase>& info) {
    return std::to_string(info.param.byteCount) + "Bytes";
}

TEST_P(InputFileTest, EachByteIsOnePollAndTheEndOfInputEndsTheProgram) {
    TemporaryDirectory directory;
    // Takes the first letters of the six, so a count of 3 writes "abc". A count above 6 would
    // still write only six bytes, so a longer case needs a longer string here.
    const std::string keys = std::string("abcdef").substr(0, GetParam().byteCount);
    Session session({.standardInputFile = writeInputFile(directory, keys)});
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    // The screen is judged only after the exit, so it shows where the end of the input caught the
    // program, not a stage it was passing through.
    EXPECT_TRUE(GetParam().showsStage(session.terminal()))
        << "expected " << GetParam().stage << "\n"
        << session.dump();
    EXPECT_TRUE(rowBlank(session.terminal(), 25)) << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible());
    expectModesRestored(session.run());
}

// Each byte moves the program one stage on: the first ends the shimmer, the second page 1, the
// third page 2 and the fourth the third picture. With exactly four, the second shimmer finds the
// end before it draws. A fifth byte lets it draw one frame, and a sixth changes nothing.
INSTANTIATE_TEST_SUITE_P(
    ByteCounts, InputFileTest,
    ::testing::Values(InputCase{1, "story page 1 (its wait found the end)",
                                showsStoryPage1OverZor2},
                      InputCase{2, "story page 2 after the box wipe", showsStoryPage2OverZor2},
                      InputCase{3, "zor3", showsZor3},
                      InputCase{4, "the credits; the second shimmer's first poll found the end",
                                showsCreditsWithoutPrompt},
                      InputCase{5, "the credits and the second shimmer's one frame, glyph 2 bright",
                                showsCreditsWithSecondFrame},
                      InputCase{6, "the same as five: the sixth byte is never read",
                                showsCreditsWithSecondFrame}),
    inputCaseName);

// ---------------------------------------------------------------------------
// A picture that cannot be loaded.

class MissingPictureTest : public PreconditionsTest {
  protected:
    // A folder with the first and third pictures but not the second, so the program starts
    // normally and fails only after the first shimmer and its wipe. The base class goes first, so
    // its own checks run before any file is copied.
    void SetUp() override {
        PreconditionsTest::SetUp();
        std::filesystem::copy_file(picturePath(1), directory_.path() / "zor1.bin");
        std::filesystem::copy_file(picturePath(3), directory_.path() / "zor3.bin");
    }
    TemporaryDirectory directory_;
};

bool isFileNotFoundReport(std::string_view line) {
    return isReportLine(line, "File not found");
}

bool rowShowsReport(const VirtualTerminal& terminal, int row) {
    return isFileNotFoundReport(terminal.rowText(row));
}

// Follows the report from its place while the program waits to its place after the end, one row
// higher.
TEST_F(MissingPictureTest, OnTheConsoleTheReportWaitsForAKey) {
    Session session({.workingDirectory = directory_.path()});
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    session.run().sendKeys("x");
    ASSERT_TRUE(session.waitFor([](const VirtualTerminal& t) {
        // All three rows are required at once, so the wait cannot end on a report whose key prompt
        // is still to be printed.
        return rowShowsReport(t, 23) && rowBlank(t, 24) && t.rowText(25) == kHitAnyKey;
    })) << session.dump();
    for (int row = 1; row <= 22; ++row) {
        EXPECT_TRUE(rowBlank(session.terminal(), row)) << "the wipe left the screen blank\n"
                                                       << session.dump();
    }
    EXPECT_TRUE(session.run().running());
    pressKeysUntilTheProgramEnds(session);
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);
    // At the end the screen has moved up by one row: the report goes from 23 to 22 and the key
    // prompt from 25 to 24, which leaves row 25 empty for the shell.
    EXPECT_TRUE(rowShowsReport(session.terminal(), 22)) << session.dump();
    EXPECT_EQ(session.terminal().rowText(24), kHitAnyKey) << session.dump();
    EXPECT_TRUE(rowBlank(session.terminal(), 23)) << session.dump();
    EXPECT_TRUE(rowBlank(session.terminal(), 25)) << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible());
    expectModesRestored(session.run());
}

TEST_F(MissingPictureTest, WithOutputRedirectedTheReportGoesToTheFileWithoutAWait) {
    const auto outputFile = directory_.path() / "output";
    Session session({.workingDirectory = directory_.path(), .standardOutputFile = outputFile});
    // Keys come from the terminal once the program reads it key by key.
    ASSERT_TRUE(session.run().waitUntil([&] { return nonCanonical(session.run().currentModes()); }))
        << session.dump();
    // A single key is enough: it ends the shimmer, and the report that follows does not wait for
    // another.
    session.run().sendKeys("x");
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);
    const std::string output = fileText(outputFile);
    // The file must hold a line end, the report and a line end, with nothing before or after.
    const std::string_view lineEnd = "\r\n";
    const std::string_view report = output;
    // The size is checked before the subtraction. A file holding just one line end both starts and
    // ends with it, yet 2 - 4 would wrap round to a huge unsigned length; requiring at least 4
    // bytes rules that case out.
    EXPECT_TRUE(
        report.starts_with(lineEnd) && report.ends_with(lineEnd) &&
        report.size() >= 2 * lineEnd.size() &&
        isFileNotFoundReport(report.substr(lineEnd.size(), report.size() - 2 * lineEnd.size())))
        << escaped(output);
    // The key prompt must not turn up on the terminal either, so everything the terminal received
    // is searched, not only what is still on the screen.
    EXPECT_EQ(session.run().received().find(kHitAnyKey), std::string::npos);
    EXPECT_TRUE(session.terminal().cursorVisible());
    expectModesRestored(session.run());
}

// ---------------------------------------------------------------------------
// Stopped, continued and resized: the screen comes back whole.

bool stopped(pid_t program) {
    // WUNTRACED makes waitpid report a child that has stopped, and WNOHANG makes it return 0 at
    // once while there is no change, which counts as not stopped yet. That lets a caller ask
    // repeatedly without blocking.
    int status = 0;
    // Looks without reaping: the harness still sees the end later.
    return waitpid(program, &status, WUNTRACED | WNOHANG) == program && WIFSTOPPED(status);
}

TEST_F(PreconditionsTest, StoppedInTheShimmerAndContinuedTheScreenIsRepaintedWhole) {
    Session session;
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    // SIGSTOP: no handler sees it, so only the continue can put things right.
    session.run().sendSignal(SIGSTOP);
    // The stop takes effect some time after the signal is sent. Without this wait the program
    // could still draw over the shell's text, and the repaint after the continue would prove
    // nothing.
    ASSERT_TRUE(session.run().waitUntil([&] { return stopped(session.run().pid()); }));
    takeScreenAsTheShell(session);
    session.run().sendSignal(SIGCONT);
    expectShimmerWholeAgainAndGoingOn(session);
}

TEST_F(PreconditionsTest, StopRequestWithoutAJobControlShellLeavesTheProgramGoing) {
    Session session;
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    // The program leads a session of its own here, so the kernel drops the
    // stop; the terminal is handed back and taken again at once.
    session.run().sendSignal(SIGTSTP);
    expectShimmerWholeAgainAndGoingOn(session);
}

TEST_F(PreconditionsTest, ResizedInTheShimmerTheScreenIsRepaintedWhole) {
    Session session;
    ASSERT_TRUE(session.waitForShimmer()) << session.dump();
    // A terminal may reflow or clear its screen on a resize.
    takeScreenAsTheShell(session);
    resizeAndBack(session);
    expectShimmerWholeAgainAndGoingOn(session);
}

}  // namespace
}  // namespace morrowg1::e2e
