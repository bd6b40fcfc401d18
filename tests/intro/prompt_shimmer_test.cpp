#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "console/errors/ErrorStop.h"
#include "console/page/PageListener.h"
#include "console/page/TextScreen.h"
#include "intro/PromptShimmer.h"
#include "tests/support/CaseName.h"
#include "tests/support/IntroTexts.h"
#include "tests/support/PromptFrame.h"
#include "tests/support/ScriptedKeyPoll.h"
#include "tests/support/ThrowingStop.h"

namespace morrowg1::intro {
namespace {

using console::KeyString;
using console::kPromptRow;
using console::kPromptText;
using console::promptFrame;
using console::ScreenCell;
using console::TextScreen;
using console::ThrowingStop;

constexpr int kBright = console::kPromptBright;
constexpr int kLight = console::kPromptLight;
constexpr int kDark = console::kPromptDark;
// What row 23 holds before a run, so that a frame that is not drawn shows.
constexpr ScreenCell kMarkerCell{'#', 0x1E};
// Set before a run, so that a run that sets no colour shows.
constexpr int kColourBeforeRun = 3;

struct ScreenCall {
    enum class Kind { PlaceCursor, SetForeground, PrintText };
    Kind kind;
    int first = 0;
    int second = 0;
    std::string text;

    friend bool operator==(const ScreenCall&, const ScreenCall&) = default;
};

void PrintTo(const ScreenCall& call, std::ostream* out) {
    switch (call.kind) {
        case ScreenCall::Kind::PlaceCursor:
            *out << "placeCursor(" << call.first << ", " << call.second << ")";
            break;
        case ScreenCall::Kind::SetForeground:
            *out << "setForeground(" << call.first << ")";
            break;
        case ScreenCall::Kind::PrintText:
            *out << "printText(\"" << call.text << "\")";
            break;
    }
}

ScreenCall placeCall(int row, int column) {
    return {ScreenCall::Kind::PlaceCursor, row, column, {}};
}
ScreenCall colourCall(int colour) {
    return {ScreenCall::Kind::SetForeground, colour, 0, {}};
}
ScreenCall printCall(std::string_view text) {
    return {ScreenCall::Kind::PrintText, 0, 0, std::string(text)};
}

// Passes every operation on to the real page and keeps a log of them.
class RecordingScreen {
  public:
    explicit RecordingScreen(TextScreen& screen) : screen_(screen) {}

    void placeCursor(std::int16_t row, std::int16_t column) {
        calls.push_back(placeCall(row, column));
        screen_.placeCursor(row, column);
    }
    void setForeground(std::int16_t colour) {
        calls.push_back(colourCall(colour));
        screen_.setForeground(colour);
    }
    void printText(std::string_view text) {
        calls.push_back(printCall(text));
        screen_.printText(text);
    }

    std::vector<ScreenCall> calls;

  private:
    TextScreen& screen_;
};

using PromptRow = console::PromptFrame;
static_assert(std::tuple_size_v<PromptRow> == kPromptGlyphCount);

PromptRow promptRowOf(const TextScreen& screen) {
    PromptRow row{};
    for (int column = 1; column <= kPromptGlyphCount; ++column) {
        row[static_cast<std::size_t>(column - 1)] = screen.cell(kPromptRow, column);
    }
    return row;
}

// What the shimmer has left behind by the time it polls again.
struct PollSnapshot {
    PromptRow promptRow;
    int foreground;
    int shimmerPos;
    int shimmerDir;
    std::size_t callsBefore;
};

using ScriptedKeys = console::ScriptedKeyPoll<PollSnapshot>;

// What the shimmer has left behind, at every poll.
ScriptedKeys scriptedKeys(const TextScreen& screen, const IntroState& state,
                          const RecordingScreen& recorder, std::map<int, KeyString> keysAtPoll) {
    return ScriptedKeys(
        [&] {
            return PollSnapshot{promptRowOf(screen), screen.foreground(), state.shimmerPos,
                                state.shimmerDir, recorder.calls.size()};
        },
        std::move(keysAtPoll));
}

// One frame as runs of glyphs in one colour setting, in drawing order.
struct ColourRun {
    int colour;
    int firstGlyph;
    int lastGlyph;
};

std::vector<ColourRun> frameRuns(int position) {
    if (position == 1) {
        return {{kBright, 1, 1}, {kLight, 2, 2}, {kDark, 3, 25}};
    }
    if (position == 2) {
        return {{kLight, 1, 1}, {kBright, 2, 2}, {kLight, 3, 3}, {kDark, 4, 25}};
    }
    if (position >= 3 && position <= 23) {
        std::vector<ColourRun> runs;
        for (int glyph = 1; glyph <= position - 2; ++glyph) {
            runs.push_back({kDark, glyph, glyph});
        }
        runs.push_back({kLight, position - 1, position - 1});
        runs.push_back({kBright, position, position});
        runs.push_back({kLight, position + 1, position + 1});
        runs.push_back({kDark, position + 2, 25});
        return runs;
    }
    if (position == 24) {
        return {{kDark, 1, 23}, {kLight, 24, 24}, {kBright, 25, 25}};
    }
    return {};
}

std::vector<ScreenCall> frameCalls(int position) {
    std::vector<ScreenCall> calls;
    for (const ColourRun& run : frameRuns(position)) {
        calls.push_back(colourCall(run.colour));
        for (int glyph = run.firstGlyph; glyph <= run.lastGlyph; ++glyph) {
            calls.push_back(printCall(kPromptText.substr(static_cast<std::size_t>(glyph - 1), 1)));
        }
    }
    return calls;
}

// Every iteration places the cursor three times; the frame for the position
// reached comes after the placement that precedes its case.
std::vector<ScreenCall> iterationCalls(int position) {
    const auto frame = frameCalls(position);
    std::vector<ScreenCall> calls;
    auto placeThenCase = [&](bool thisCase) {
        calls.push_back(placeCall(kPromptRow, 1));
        if (thisCase) {
            calls.insert(calls.end(), frame.begin(), frame.end());
        }
    };
    placeThenCase(position == 1);
    placeThenCase(position == 2);
    placeThenCase(position >= 3);
    return calls;
}

bool draws(int position) {
    return position >= 1 && position <= 24;
}

PromptRow markerRow() {
    PromptRow row{};
    row.fill(kMarkerCell);
    return row;
}

int brightGlyphOf(const PromptRow& row) {
    for (int glyph = 1; glyph <= kPromptGlyphCount; ++glyph) {
        if (row[static_cast<std::size_t>(glyph - 1)].attribute == kBright) {
            return glyph;
        }
    }
    return 0;
}

class PromptShimmerTest : public ::testing::Test {
  protected:
    PromptShimmerTest() {
        state.promptGlyphs.fill();
        screen.setForeground(kColourBeforeRun);
        paintPromptRow();
    }

    void paintPromptRow() {
        for (int column = 1; column <= kPromptGlyphCount; ++column) {
            const std::array<std::uint8_t, 2> cell{kMarkerCell.character, kMarkerCell.attribute};
            screen.writePageBytes(console::cellOffset(kPromptRow, column), cell);
        }
    }

    // One run, as the intro's caller would start it only when asked to.
    ScriptedKeys runShimmer(std::map<int, KeyString> keysAtPoll) {
        recorder.calls.clear();
        ScriptedKeys keys = scriptedKeys(screen, state, recorder, std::move(keysAtPoll));
        PromptShimmer shimmer(recorder, keys, state);
        shimmer.run();
        return keys;
    }

    // The calls made by iteration `iteration` (from 1) of the latest run.
    std::vector<ScreenCall> callsOfIteration(const ScriptedKeys& keys,
                                             std::size_t iteration) const {
        const std::size_t first = keys.snapshots.at(iteration - 1).callsBefore;
        const std::size_t last = iteration < keys.snapshots.size()
                                     ? keys.snapshots.at(iteration).callsBefore
                                     : recorder.calls.size();
        return {recorder.calls.begin() + static_cast<std::ptrdiff_t>(first),
                recorder.calls.begin() + static_cast<std::ptrdiff_t>(last)};
    }

    // The shimmer position after each iteration of the latest run.
    std::vector<int> positionsAfterIterations(const ScriptedKeys& keys) const {
        std::vector<int> positions;
        for (std::size_t poll = 1; poll < keys.snapshots.size(); ++poll) {
            positions.push_back(keys.snapshots[poll].shimmerPos);
        }
        positions.push_back(state.shimmerPos);
        return positions;
    }

    void startRun() {
        state.keyString.clear();
        state.shimmerDir = kSweepRightwards;
    }

    ThrowingStop stop;
    console::NoPageListener listener;
    TextScreen screen{stop, listener};
    RecordingScreen recorder{screen};
    IntroState state;
};

TEST(PromptGlyphsTest, FilledSlotByslotWithThePrompt) {
    PromptGlyphs glyphs;
    EXPECT_EQ(glyphs.glyph(1), "");
    glyphs.fill();
    for (int slot = 1; slot <= kPromptGlyphCount; ++slot) {
        EXPECT_EQ(glyphs.glyph(slot), kPromptText.substr(static_cast<std::size_t>(slot - 1), 1));
    }
}

struct FrameCase {
    int position;
    int colourSettings;
};

void PrintTo(const FrameCase& frame, std::ostream* out) {
    *out << "P=" << frame.position;
}

class PromptShimmerFrameTest : public PromptShimmerTest,
                               public ::testing::WithParamInterface<FrameCase> {};

// One iteration that reaches each position: the exact calls, the row a
// person sees, the colour left set and where the cursor stays.
TEST_P(PromptShimmerFrameTest, DrawsTheFrameOfThePositionReached) {
    const auto [position, colourSettings] = GetParam();
    state.shimmerPos = position == 0 ? 1 : position - 1;
    state.shimmerDir = position == 0 ? kSweepLeftwards : kSweepRightwards;

    const auto keys = runShimmer({{1, console::characterKey('x')}});

    ASSERT_EQ(keys.snapshots.size(), 1U);
    EXPECT_EQ(state.shimmerPos, position);
    EXPECT_EQ(recorder.calls, iterationCalls(position));
    EXPECT_EQ(std::count_if(recorder.calls.begin(), recorder.calls.end(),
                            [](const ScreenCall& call) {
                                return call.kind == ScreenCall::Kind::SetForeground;
                            }),
              colourSettings);
    EXPECT_EQ(promptRowOf(screen), draws(position) ? promptFrame(position) : markerRow());
    const int colourLeft = position == 24 ? kBright : (draws(position) ? kDark : kColourBeforeRun);
    EXPECT_EQ(screen.foreground(), colourLeft);
    EXPECT_EQ(screen.cursorRow(), kPromptRow);
    EXPECT_EQ(screen.cursorColumn(), position >= 3 && position <= 24 ? 26 : 1);
}

std::vector<FrameCase> allFrameCases() {
    std::vector<FrameCase> cases{{0, 0}, {1, 3}, {2, 4}};
    for (int position = 3; position <= 23; ++position) {
        cases.push_back({position, position + 2});
    }
    cases.push_back({24, 3});
    cases.push_back({25, 0});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPosition, PromptShimmerFrameTest,
                         ::testing::ValuesIn(allFrameCases()), [](const auto& paramInfo) {
                             return "P" + std::to_string(paramInfo.param.position);
                         });

// The frames that the first run draws, written out colour by colour.
TEST_F(PromptShimmerTest, FirstRunFramesColourByColour) {
    const auto coloursInRuns = [](std::initializer_list<std::pair<int, int>> colourCounts) {
        std::vector<int> colours;
        for (const auto& [colour, count] : colourCounts) {
            colours.insert(colours.end(), static_cast<std::size_t>(count), colour);
        }
        return colours;
    };
    const std::map<int, std::vector<int>> framesAtIteration = {
        {1, coloursInRuns({{15, 1}, {7, 1}, {8, 23}})},
        {2, coloursInRuns({{7, 1}, {15, 1}, {7, 1}, {8, 22}})},
        {3, coloursInRuns({{8, 1}, {7, 1}, {15, 1}, {7, 1}, {8, 21}})},
        {23, coloursInRuns({{8, 21}, {7, 1}, {15, 1}, {7, 1}, {8, 1}})},
        {24, coloursInRuns({{8, 23}, {7, 1}, {15, 1}})},
    };
    for (const auto& [iteration, colours] : framesAtIteration) {
        state.shimmerPos = 0;
        startRun();
        runShimmer({{iteration, console::characterKey(' ')}});
        std::vector<int> shown;
        std::string text;
        for (const ScreenCell& cell : promptRowOf(screen)) {
            shown.push_back(cell.attribute);
            text.push_back(static_cast<char>(cell.character));
        }
        EXPECT_EQ(shown, colours) << "iteration " << iteration;
        EXPECT_EQ(text, kPromptText);
    }
}

// The key string is tested before every poll, the first one included.
TEST_F(PromptShimmerTest, KeyAlreadyInTheKeyStringEndsTheRunBeforeAnyPoll) {
    state.keyString = console::characterKey('k');
    state.shimmerDir = kSweepRightwards;
    const auto keys = runShimmer({});
    EXPECT_TRUE(keys.snapshots.empty());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(state.shimmerPos, 0);
}

int sweepPosition(int iteration) {
    const int inCycle = (iteration - 1) % 51 + 1;
    if (inCycle <= 25) {
        return inCycle;
    }
    return inCycle == 26 ? 25 : 51 - inCycle;
}

TEST_F(PromptShimmerTest, SweepsInCyclesOfFiftyOneIterations) {
    startRun();
    constexpr int kIterations = 2 * 51 + 3;
    const auto keys = runShimmer({{kIterations, console::characterKey(' ')}});

    ASSERT_EQ(keys.snapshots.size(), static_cast<std::size_t>(kIterations));
    const auto positions = positionsAfterIterations(keys);
    for (int iteration = 1; iteration <= kIterations; ++iteration) {
        const int position = sweepPosition(iteration);
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        EXPECT_EQ(positions[static_cast<std::size_t>(iteration - 1)], position);
        EXPECT_EQ(callsOfIteration(keys, static_cast<std::size_t>(iteration)),
                  iterationCalls(position));
    }
    const int inCycle = (kIterations - 1) % 51 + 1;
    EXPECT_EQ(state.shimmerDir, inCycle <= 25 ? kSweepRightwards : kSweepLeftwards);
}

TEST_F(PromptShimmerTest, DwellsFourIterationsOnTheRightAndThreeOnTheLeft) {
    startRun();
    const auto keys = runShimmer({{53, console::characterKey(' ')}});

    // Row 23 as seen after iteration i is what the poll of iteration i + 1 sees.
    std::map<int, std::vector<int>> brightAt;
    for (int iteration = 1; iteration <= 52; ++iteration) {
        const int glyph =
            brightGlyphOf(keys.snapshots.at(static_cast<std::size_t>(iteration)).promptRow);
        brightAt[glyph].push_back(iteration);
    }
    EXPECT_EQ(brightAt[25], (std::vector<int>{24, 25, 26, 27}));
    EXPECT_EQ(brightAt[1], (std::vector<int>{1, 50, 51, 52}));
    EXPECT_FALSE(brightAt.contains(24));
    for (int glyph = 2; glyph <= 23; ++glyph) {
        EXPECT_EQ(brightAt[glyph], (std::vector<int>{glyph, 51 - glyph})) << "glyph " << glyph;
    }
    EXPECT_FALSE(brightAt.contains(0));
}

struct KeyCase {
    const char* name;
    int keyAtPoll;
    KeyString key;
    int position;
    int direction;
    int lastFrame;
    int colourLeft;
    int cursorColumn;
};

void PrintTo(const KeyCase& keyCase, std::ostream* out) {
    *out << keyCase.name;
}

class PromptShimmerKeyTest : public PromptShimmerTest,
                             public ::testing::WithParamInterface<KeyCase> {};

// The first run from the program's start, ended by a key at a given poll.
TEST_P(PromptShimmerKeyTest, EndsAtTheTestAfterThePollThatTookTheKey) {
    const KeyCase& keyCase = GetParam();
    startRun();
    const auto keys = runShimmer({{keyCase.keyAtPoll, keyCase.key}});

    EXPECT_EQ(keys.snapshots.size(), static_cast<std::size_t>(keyCase.keyAtPoll));
    EXPECT_EQ(state.keyString, keyCase.key);
    EXPECT_EQ(state.shimmerPos, keyCase.position);
    EXPECT_EQ(state.shimmerDir, keyCase.direction);
    EXPECT_EQ(promptRowOf(screen), promptFrame(keyCase.lastFrame));
    EXPECT_EQ(screen.foreground(), keyCase.colourLeft);
    EXPECT_EQ(screen.cursorRow(), kPromptRow);
    EXPECT_EQ(screen.cursorColumn(), keyCase.cursorColumn);
}

INSTANTIATE_TEST_SUITE_P(
    FirstRun, PromptShimmerKeyTest,
    ::testing::Values(
        KeyCase{"AlreadyWaiting", 1, console::characterKey('a'), 1, 1, 1, kDark, 1},
        KeyCase{"ExtendedKeyWaiting", 1, console::extendedKey(0x3B), 1, 1, 1, kDark, 1},
        KeyCase{"AtPosition23", 23, console::characterKey('a'), 23, 1, 23, kDark, 26},
        KeyCase{"AtPosition24", 24, console::characterKey('a'), 24, 1, 24, kBright, 26},
        KeyCase{"FromPosition24To25", 25, console::characterKey('a'), 25, 1, 24, kBright, 1},
        KeyCase{"InTheTurningIteration", 26, console::characterKey('a'), 25, 2, 24, kBright, 1},
        KeyCase{"BackAt24", 27, console::characterKey('a'), 24, 2, 24, kBright, 26},
        KeyCase{"WhenReachingZero", 51, console::characterKey('a'), 0, 2, 1, kDark, 1},
        KeyCase{"AfterTurningAtZero", 52, console::characterKey('a'), 1, 1, 1, kDark, 1}),
    console::caseName);

struct SecondRunCase {
    const char* name;
    // Poll of the first run's key, which leaves the start position.
    int firstRunKeyAtPoll;
    int startPosition;
    int startDirection;
    int secondRunKeyAtPoll;
    std::vector<int> positions;
};

void PrintTo(const SecondRunCase& runCase, std::ostream* out) {
    *out << runCase.name;
}

class PromptShimmerSecondRunTest : public PromptShimmerTest,
                                   public ::testing::WithParamInterface<SecondRunCase> {};

// The second run carries on from where the first one stopped, with the
// direction turned rightwards again.
TEST_P(PromptShimmerSecondRunTest, CarriesOnFromTheFirstRunsPosition) {
    const SecondRunCase& runCase = GetParam();
    startRun();
    runShimmer({{runCase.firstRunKeyAtPoll, console::characterKey('1')}});
    ASSERT_EQ(state.shimmerPos, runCase.startPosition);
    ASSERT_EQ(state.shimmerDir, runCase.startDirection);
    const int colourAfterFirstRun = screen.foreground();
    paintPromptRow();

    startRun();
    const auto keys = runShimmer({{runCase.secondRunKeyAtPoll, console::characterKey('2')}});

    EXPECT_EQ(positionsAfterIterations(keys), runCase.positions);
    int lastDrawn = -1;
    for (std::size_t iteration = 1; iteration <= runCase.positions.size(); ++iteration) {
        const int position = runCase.positions[iteration - 1];
        EXPECT_EQ(callsOfIteration(keys, iteration), iterationCalls(position))
            << "iteration " << iteration;
        if (draws(position)) {
            lastDrawn = position;
        }
    }
    if (lastDrawn < 0) {
        EXPECT_EQ(promptRowOf(screen), markerRow());
        EXPECT_EQ(screen.foreground(), colourAfterFirstRun);
    } else {
        EXPECT_EQ(promptRowOf(screen), promptFrame(lastDrawn));
    }
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheFirstRun, PromptShimmerSecondRunTest,
    ::testing::Values(SecondRunCase{"FromZero", 51, 0, 2, 3, {1, 2, 3}},
                      SecondRunCase{"From25RightwardsKeyWaiting", 25, 25, 1, 1, {25}},
                      SecondRunCase{"From25Rightwards", 25, 25, 1, 3, {25, 24, 23}},
                      SecondRunCase{"From25LeftwardsKeyWaiting", 26, 25, 2, 1, {25}},
                      SecondRunCase{"From25Leftwards", 26, 25, 2, 3, {25, 24, 23}},
                      SecondRunCase{"From24Rightwards", 24, 24, 1, 4, {25, 25, 24, 23}},
                      SecondRunCase{"From24Leftwards", 27, 24, 2, 3, {25, 25, 24}},
                      SecondRunCase{"From10Leftwards", 41, 10, 2, 2, {11, 12}}),
    console::caseName);

}  // namespace
}  // namespace morrowg1::intro
