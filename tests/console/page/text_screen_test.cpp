/*
 * Drives a TextScreen through printing, colour changes, raw page writes and its first use, then
 * compares the cells, the cursor and the events it sent to its listener. Most tests share one
 * fixture, which sets the start cursor, fills the page with a known pattern and forgets the events
 * this caused, so what is recorded afterwards comes from the test's own steps. Tables of cases
 * feed the parameterized tests, and small step values stand for screen calls so that a table can
 * list a sequence of them. A start on row 25 runs through many tests, because the first screen
 * operation then scrolls rows 1 to 24 before doing its own work.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/page/TextScreen.h"
#include "tests/support/CaseName.h"
#include "tests/support/ThrowingStop.h"

namespace morrowg1::console {
namespace {

// What the page told its listener, in order.
struct PageEvent {
    // One value for each listener callback. The kind decides how the two numbers below are to be
    // read.
    enum class Kind { firstUse, bytesChanged, rowsScrolled, charactersPrinted };
    Kind kind;
    // Holds the first byte for bytesChanged, the top row for rowsScrolled and the number of
    // characters for charactersPrinted.
    std::size_t first = 0;
    // Holds a byte count for bytesChanged but the bottom row for rowsScrolled. It stays 0 for the
    // other kinds, so whole events can be compared.
    std::size_t count = 0;

    // Compares the kind and both numbers, which lets a test check a whole event list, order
    // included, with one EXPECT_EQ.
    friend bool operator==(const PageEvent&, const PageEvent&) = default;
};

// Turns each callback into an entry at the end of one list. The order of entries is the order of
// the calls, which is how tests prove that a scroll came before the work of an operation.
class RecordingListener final : public PageListener {
  public:
    void firstUse() override { events.push_back({PageEvent::Kind::firstUse}); }
    void bytesChanged(std::size_t firstByte, std::size_t byteCount) override {
        events.push_back({PageEvent::Kind::bytesChanged, firstByte, byteCount});
    }
    void rowsScrolled(int topRow, int bottomRow) override {
        events.push_back({PageEvent::Kind::rowsScrolled, static_cast<std::size_t>(topRow),
                          static_cast<std::size_t>(bottomRow)});
    }
    void charactersPrinted(std::size_t count) override {
        events.push_back({PageEvent::Kind::charactersPrinted, count, 0});
    }

    // Counts the events of one kind and ignores their numbers, for tests where only how often
    // something happened matters.
    int count(PageEvent::Kind kind) const {
        int found = 0;
        for (const PageEvent& event : events) {
            found += event.kind == kind ? 1 : 0;
        }
        return found;
    }

    std::vector<PageEvent> events;
};

const PageEvent kFirstUse{PageEvent::Kind::firstUse};
// Both numbers are rows here: the scroll covers row 1 down to the last row of the text view. Row
// 25 lies outside it and must keep its content.
const PageEvent kTextViewScrolled{PageEvent::Kind::rowsScrolled, 1, kTextViewRows};

// Before each test every row has a character and an attribute of its own,
// so a moved or overwritten row shows: row r is letter r ('a' to 'y') in
// attribute r.
ScreenCell originalCell(int row) {
    // Row 1 gives 'a' with attribute 1 and row 25 gives 'y' with attribute 25. A row that moved
    // therefore differs from its neighbour in both bytes.
    return ScreenCell{static_cast<std::uint8_t>('a' + row - 1), static_cast<Attribute>(row)};
}

// Builds the raw bytes of the pattern. Each cell is a character byte followed by its attribute
// byte, and rows and columns count from 1, as they do in the calls on the screen.
std::vector<std::uint8_t> originalPage() {
    std::vector<std::uint8_t> page(kPageBytes);
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= kPageColumns; ++column) {
            page[cellOffset(row, column)] = originalCell(row).character;
            page[cellOffset(row, column) + 1] = originalCell(row).attribute;
        }
    }
    return page;
}

// Attribute 7 is what a screen starts with, so this matches a blanked cell only while the
// foreground has not been changed. Tests that set another colour spell out their own blank.
const ScreenCell kBlank{kBlankCharacter, 7};

// The digit tells the position in the text. Of 85 characters, index 79 is '9', index 80 is '0'
// again and index 84 is '4', so after a wrap at column 80 the second row must read 0 to 4.
std::string digits(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += static_cast<char>('0' + i % 10);
    }
    return text;
}

class TextScreenTest : public ::testing::Test {
  protected:
    // A screen as the program finds it: the cursor where the display had it
    // and the page holding what it showed.
    void startWithCursorAt(int row, int column) {
        // Filling the page goes through the screen and would be heard by the listener, hence the
        // clear at the end. The write does not count as a first use, so a start on row 25 still
        // has its scroll ahead of it when the test begins.
        screen_.adoptStartCursor(row, column);
        screen_.writePageBytes(0, originalPage());
        listener_.events.clear();
    }

    // Runs after the body of each test built on this fixture, so the limit on first use is checked
    // even where a test looks at something else. A test that clears the events midway is checked
    // only for what came after.
    void TearDown() override {
        EXPECT_LE(listener_.count(PageEvent::Kind::firstUse), 1) << "first use reported twice";
    }

    // Every cell of the row compared with one value; the first that differs.
    void expectRow(int row, ScreenCell value) {
        for (int column = 1; column <= kPageColumns; ++column) {
            // Stops at the first wrong cell, since a misplaced row would otherwise report 80
            // failures. The int conversions below make the bytes print as numbers rather than as
            // characters.
            if (screen_.cell(row, column) != value) {
                ADD_FAILURE() << "row " << row << " column " << column << " holds "
                              << int{screen_.cell(row, column).character} << "/"
                              << int{screen_.cell(row, column).attribute};
                return;
            }
        }
    }

    // The order of these members matters: the screen is built from the stop and the listener, so
    // both must be declared before it. Members are destroyed in reverse, so both also outlive it.
    ThrowingStop stop_;
    RecordingListener listener_;
    TextScreen screen_{stop_, listener_};
};

// ---- Printing, line ends, wrapping and scrolling ----------------------------

struct Step {
    // Selects the screen call that run() makes for this step, and with it which of the fields
    // below are read.
    enum class Kind { place, colour, text, line, clear };
    Kind kind;
    // Also carries the colour number of a colour step, which has no field of its own.
    int row = 0;
    int column = 0;
    std::string text;
};

Step place(int row, int column) {
    return {Step::Kind::place, row, column, {}};
}
Step colour(int value) {
    // The colour travels in the row field; run() takes it from there.
    return {Step::Kind::colour, value, 0, {}};
}
Step text(std::string value) {
    return {Step::Kind::text, 0, 0, std::move(value)};
}
Step line(std::string value) {
    return {Step::Kind::line, 0, 0, std::move(value)};
}
Step clear() {
    return {Step::Kind::clear, 0, 0, {}};
}

struct CellIs {
    int row;
    int column;
    ScreenCell value;
};

// A list of steps and the state expected after the last one. Only the listed cells are compared,
// so each case names the cells that would show a wrong move, usually one on each side of the edge
// it tests.
struct PrintCase {
    const char* name;
    std::vector<Step> steps;
    int cursorRow;
    // 81 means that the last character went into column 80 and the move to the next row is still
    // pending.
    int cursorColumn;
    // Counts scroll events. The start at row 1 adds none, so each one comes from the steps.
    int scrolls;
    std::vector<CellIs> cells;
};

// Carries out one step on the screen. The numbers are narrowed to 16 bits because that is the
// width the range tests use as well; the table values all fit.
void run(TextScreen& screen, const Step& step) {
    switch (step.kind) {
        case Step::Kind::place:
            screen.placeCursor(static_cast<std::int16_t>(step.row),
                               static_cast<std::int16_t>(step.column));
            break;
        case Step::Kind::colour:
            screen.setForeground(static_cast<std::int16_t>(step.row));
            break;
        case Step::Kind::text:
            screen.printText(step.text);
            break;
        case Step::Kind::line:
            screen.printLine(step.text);
            break;
        case Step::Kind::clear:
            screen.clearScreen();
            break;
    }
}

class PrintingTest : public TextScreenTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintingTest, LeavesTheCellsTheCursorAndTheScrollsExpected) {
    // Starting on row 1 keeps the scroll of a row 25 start out of the count below.
    startWithCursorAt(1, 1);
    for (const Step& step : GetParam().steps) {
        run(screen_, step);
    }
    EXPECT_EQ(screen_.cursorRow(), GetParam().cursorRow);
    EXPECT_EQ(screen_.cursorColumn(), GetParam().cursorColumn);
    EXPECT_EQ(listener_.count(PageEvent::Kind::rowsScrolled), GetParam().scrolls);
    for (const CellIs& expected : GetParam().cells) {
        const ScreenCell actual = screen_.cell(expected.row, expected.column);
        EXPECT_EQ(actual, expected.value)
            << "cell (" << expected.row << "," << expected.column << ") holds "
            << int{actual.character} << "/" << int{actual.attribute};
    }
}

// The default attribute is the one a screen starts in, so cases that set no colour can leave it
// out.
ScreenCell printed(char character, Attribute attribute = 7) {
    return ScreenCell{static_cast<std::uint8_t>(character), attribute};
}

// Both lines are shorter than a row, so neither wraps. The credits case checks that columns 47 and
// 41, just past their ends, stay blank.
const std::string kCreditsLine1 = std::string(46, 'C');
const std::string kCreditsLine2 = std::string(40, 'D');

// Text that does not fit in the rest of its row moves to the next row whole, and wraps only if it
// is longer than a row. Ten characters at column 75 would need column 84, so they start on row 6
// and leave the cursor in column 11; six end exactly in column 80 and leave it at 81. Of 81
// characters at column 2, 80 fill row 6 and one lands on row 7. A pending move is made by the next
// character or line end, and from row 24 or 25 that scrolls once and continues on row 24.
const PrintCase kPrintCases[] = {
    {"OneSpaceAtTheLastCellScrollsNothing",
     {place(25, 80), text(" ")},
     25,
     81,
     0,
     {{25, 80, kBlank}, {25, 79, originalCell(25)}, {24, 1, originalCell(24)}}},
    {"PlacingAfterThePendingMoveWorksAsUsual",
     {place(25, 80), text(" "), place(3, 5), text("Z")},
     3,
     6,
     0,
     {{3, 5, printed('Z')}, {25, 80, kBlank}, {24, 1, originalCell(24)}}},
    {"ASecondCharacterAfterTheLastCellScrollsTheTextView",
     {place(25, 80), text(" "), text("X")},
     24,
     2,
     1,
     {{24, 1, printed('X')},
      {24, 2, kBlank},
      {23, 1, originalCell(24)},
      {1, 1, originalCell(2)},
      {25, 1, originalCell(25)},
      {25, 80, kBlank}}},
    {"OneSpaceAtTheEndOfRow24ScrollsNothing",
     {place(24, 80), text(" ")},
     24,
     81,
     0,
     {{24, 80, kBlank}, {1, 1, originalCell(1)}}},
    {"LineEndOnRow23",
     {place(23, 1), line("ab")},
     24,
     1,
     0,
     {{23, 1, printed('a')}, {23, 3, originalCell(23)}, {24, 1, originalCell(24)}}},
    {"LineEndOnRow24Scrolls",
     {place(24, 1), line("ab")},
     24,
     1,
     1,
     {{23, 1, printed('a')},
      {23, 3, originalCell(24)},
      {22, 1, originalCell(23)},
      {24, 1, kBlank},
      {25, 1, originalCell(25)}}},
    {"LineEndOnRow25ScrollsAndLandsOnRow24",
     {place(25, 1), line("ab")},
     24,
     1,
     1,
     {{25, 1, printed('a')},
      {25, 3, originalCell(25)},
      {23, 1, originalCell(24)},
      {24, 1, kBlank},
      {1, 1, originalCell(2)}}},
    {"TextEndingInColumn80AndALineEndMoveOneLine",
     {place(5, 71), line(digits(10))},
     6,
     1,
     0,
     {{5, 71, printed('0')}, {5, 80, printed('9')}, {6, 1, originalCell(6)}}},
    {"AnEmptyLineIsABareLineEnd",
     {place(5, 10), line("")},
     6,
     1,
     0,
     {{5, 10, originalCell(5)}, {6, 1, originalCell(6)}}},
    {"EmptyTextDoesNotMove",
     {place(5, 80), text(" "), text("")},
     5,
     81,
     0,
     {{6, 1, originalCell(6)}}},
    {"TenCharactersAtColumn75StartOnTheNextRow",
     {place(5, 75), text(digits(10))},
     6,
     11,
     0,
     {{5, 75, originalCell(5)},
      {5, 80, originalCell(5)},
      {6, 1, printed('0')},
      {6, 10, printed('9')},
      {6, 11, originalCell(6)}}},
    {"SixCharactersAtColumn75FillTheRow",
     {place(5, 75), text(digits(6))},
     5,
     81,
     0,
     {{5, 74, originalCell(5)},
      {5, 75, printed('0')},
      {5, 80, printed('5')},
      {6, 1, originalCell(6)}}},
    {"EightyFiveCharactersAtColumn1Wrap",
     {place(5, 1), text(digits(85))},
     6,
     6,
     0,
     {{5, 1, printed('0')},
      {5, 80, printed('9')},
      {6, 1, printed('0')},
      {6, 5, printed('4')},
      {6, 6, originalCell(6)}}},
    {"EightyCharactersAtColumn1LeaveTheMovePending",
     {place(5, 1), text(digits(80))},
     5,
     81,
     0,
     {{5, 80, printed('9')}, {6, 1, originalCell(6)}}},
    {"TextAfterAPendingMoveStartsOnTheNextRow",
     {place(5, 75), text(digits(6)), text("A")},
     6,
     2,
     0,
     {{6, 1, printed('A')}, {5, 80, printed('5')}}},
    {"EightyOneCharactersAtColumn2MoveFirstThenWrap",
     {place(5, 2), text(digits(81))},
     7,
     2,
     0,
     {{5, 2, originalCell(5)}, {6, 1, printed('0')}, {6, 80, printed('9')}, {7, 1, printed('0')}}},
    {"WrappingOffRow24Scrolls",
     {place(24, 1), text(digits(85))},
     24,
     6,
     1,
     {{23, 1, printed('0')},
      {23, 80, printed('9')},
      {24, 5, printed('4')},
      {24, 6, kBlank},
      {25, 1, originalCell(25)}}},
    {"TextTooLongForRow25MovesToRow24",
     {place(25, 75), text(digits(10))},
     24,
     11,
     1,
     {{24, 1, printed('0')}, {25, 75, originalCell(25)}, {23, 1, originalCell(24)}}},
    {"CreditsLayoutAfterAClear",
     {clear(), line(kCreditsLine1), line(""), line(kCreditsLine2), line("")},
     5,
     1,
     0,
     {{1, 1, printed('C')},
      {1, 46, printed('C')},
      {1, 47, kBlank},
      {2, 1, kBlank},
      {3, 1, printed('D')},
      {3, 40, printed('D')},
      {3, 41, kBlank},
      {4, 1, kBlank},
      {5, 1, kBlank}}},
    {"ANewColourOnlyForCellsWrittenAfterwards",
     {place(9, 1), text("B"), colour(8), place(10, 1), text("A")},
     10,
     2,
     0,
     {{9, 1, printed('B', 7)}, {10, 1, printed('A', 8)}, {10, 2, originalCell(10)}}},
    {"AScrollBlanksRow24InTheCurrentAttribute",
     {colour(15), place(24, 1), line("")},
     24,
     1,
     1,
     {{24, 1, printed(' ', 15)}, {24, 80, printed(' ', 15)}, {23, 1, originalCell(24)}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrintingTest, ::testing::ValuesIn(kPrintCases), caseName);

TEST_F(TextScreenTest, ClearingInForeground15BlanksEveryCellInAttribute15) {
    startWithCursorAt(12, 30);
    // The colour must be set before the clear, because blanks take the attribute current at that
    // time. The loop includes row 25, which a clear blanks although a scroll leaves it alone.
    screen_.setForeground(15);
    screen_.clearScreen();
    for (int row = 1; row <= kPageRows; ++row) {
        expectRow(row, ScreenCell{kBlankCharacter, 15});
    }
    EXPECT_EQ(screen_.cursorRow(), 1);
    EXPECT_EQ(screen_.cursorColumn(), 1);
    EXPECT_EQ(screen_.foreground(), 15);
    EXPECT_EQ(screen_.currentAttribute(), 15);
}

// ---- The colour state -------------------------------------------------------

struct AttributeCase {
    // The number given to setForeground, and below it the attribute byte expected from it.
    int foreground;
    Attribute attribute;
};

class AttributeTest : public TextScreenTest, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeTest, FollowsFromTheForeground) {
    startWithCursorAt(1, 1);
    screen_.setForeground(static_cast<std::int16_t>(GetParam().foreground));
    EXPECT_EQ(screen_.foreground(), GetParam().foreground);
    EXPECT_EQ(screen_.background(), 0);
    EXPECT_EQ(screen_.currentAttribute(), GetParam().attribute);
    // Prints one character to show that the reported attribute is also the one stored in the cell.
    // 65 is the code of 'A'.
    screen_.placeCursor(10, 1);
    screen_.printText("A");
    EXPECT_EQ(screen_.cell(10, 1), (ScreenCell{65, GetParam().attribute}));
}

// Foregrounds 0 to 15 are the attribute themselves. From 16 on, the low four bits stay and bit 7
// is set: 23 gives 7 + 128 = 135, and 31 gives 15 + 128 = 143. The cases have no name field, so
// gtest numbers them.
INSTANTIATE_TEST_SUITE_P(Colours, AttributeTest,
                         ::testing::Values(AttributeCase{0, 0}, AttributeCase{7, 7},
                                           AttributeCase{8, 8}, AttributeCase{15, 15},
                                           AttributeCase{16, 128}, AttributeCase{23, 135},
                                           AttributeCase{31, 143}));

// Looks at a newly built screen without the fixture's start, and shows that reading its state is
// not a use of it.
TEST_F(TextScreenTest, StartsInForeground7OnBlack) {
    EXPECT_EQ(screen_.foreground(), 7);
    EXPECT_EQ(screen_.background(), 0);
    EXPECT_EQ(screen_.currentAttribute(), 7);
    EXPECT_FALSE(screen_.inUse());
}

// ---- Values out of range ----------------------------------------------------

struct RangeCase {
    const char* name;
    bool placement;  // else a colour setting
    int first;       // row or colour
    // Read only for a placement; the colour cases leave it at 0.
    int column;
};

class RangeErrorTest : public TextScreenTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeErrorTest, StopsWithIllegalFunctionCallAndChangesNothing) {
    startWithCursorAt(1, 1);
    // Sets a cursor and a colour that differ from the starting values, so a refused call that
    // changed part of the state, or reset it, would show in the checks at the end.
    screen_.placeCursor(7, 9);
    screen_.setForeground(8);
    const auto row = static_cast<std::int16_t>(GetParam().first);
    const auto column = static_cast<std::int16_t>(GetParam().column);
    // Taken here and passed on explicitly, so the test knows which location the stop has to
    // report.
    const std::source_location caller = std::source_location::current();
    try {
        if (GetParam().placement) {
            screen_.placeCursor(row, column, caller);
        } else {
            screen_.setForeground(row, caller);
        }
        // FAIL leaves the test body at once, so the state checks below run only after a stop was
        // caught.
        FAIL() << "no error stop";
    } catch (const StopCalled& stopped) {
        EXPECT_EQ(stopped.errorNumber, kIllegalFunctionCall);
        EXPECT_EQ(stopped.where, ErrorLocation::of(caller));
    }
    EXPECT_EQ(screen_.cursorRow(), 7);
    EXPECT_EQ(screen_.cursorColumn(), 9);
    EXPECT_EQ(screen_.foreground(), 8);
    EXPECT_EQ(screen_.currentAttribute(), 8);
}

// Rows run from 1 to 25, columns from 1 to 80 and colours from 0 to 31. The cases take the values
// just outside and the far ends of 16 bits. Column 81 is refused here although the cursor can
// report it after printing: it is reached by filling a row, never by placing.
const RangeCase kRangeCases[] = {
    {"Row0", true, 0, 1},
    {"Row26", true, 26, 1},
    {"Column0", true, 1, 0},
    {"Column81", true, 1, 81},
    {"RowNegative", true, -1, 40},
    {"RowLargest", true, 32767, 40},
    {"ColumnSmallest", true, 12, -32768},
    {"ColourNegative", false, -1, 0},
    {"Colour32", false, 32, 0},
    {"ColourSmallest", false, -32768, 0},
    {"ColourLargest", false, 32767, 0},
};

INSTANTIATE_TEST_SUITE_P(Values, RangeErrorTest, ::testing::ValuesIn(kRangeCases), caseName);

// The start on row 25 makes a first use visible as a scroll. With no event and row 1 unmoved, the
// range check of a placement must come before the first use.
TEST_F(TextScreenTest, APlacementOutOfRangeStopsBeforeTheFirstUse) {
    startWithCursorAt(25, 3);
    EXPECT_THROW(screen_.placeCursor(0, 1), StopCalled);
    EXPECT_FALSE(screen_.inUse());
    EXPECT_TRUE(listener_.events.empty());
    expectRow(1, originalCell(1));
}

// The opposite order to a placement: the first use and its scroll happen, and only then is the
// colour refused. Row 1 therefore already holds what was on row 2 when the stop comes.
TEST_F(TextScreenTest, AColourOutOfRangeStopsAfterTheFirstUse) {
    startWithCursorAt(25, 3);
    EXPECT_THROW(screen_.setForeground(32), StopCalled);
    EXPECT_TRUE(screen_.inUse());
    EXPECT_EQ(listener_.events, (std::vector<PageEvent>{kFirstUse, kTextViewScrolled}));
    expectRow(1, originalCell(2));
}

// ---- Raw page writes --------------------------------------------------------

struct PageWriteCase {
    const char* name;
    // May lie at or past the end of the page. Nothing is written then, and the case gives
    // changedUpTo the same value as the offset.
    std::size_t offset;
    std::size_t size;
    std::size_t changedUpTo;  // page bytes [offset, changedUpTo) take the new bytes
};

class PageWriteTest : public TextScreenTest, public ::testing::WithParamInterface<PageWriteCase> {};

TEST_P(PageWriteTest, CopiesWhatFitsAndMovesNothing) {
    startWithCursorAt(12, 34);
    // Gets the first use over with and sets a colour other than the default. The clear that
    // follows leaves only the events of the write under test.
    screen_.setForeground(8);
    listener_.events.clear();
    const PageWriteCase& row = GetParam();
    // Distinct from the page before at every byte: the rows hold 1-25 and 'a'-'y'.
    std::vector<std::uint8_t> bytes(row.size);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Gives 128 to 228, while the page holds no byte above 121 ('y'). A period of 101 does not
        // divide a row of 160 bytes, so data copied from one row too far on would differ as well.
        bytes[i] = static_cast<std::uint8_t>(128 + i % 101);
    }
    // An empty write is passed as a default span, whose data pointer is null, so the cases of size
    // 0 also cover that input.
    const std::span<const std::uint8_t> written =
        bytes.empty() ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(bytes);

    screen_.writePageBytes(row.offset, written);

    const std::vector<std::uint8_t> before = originalPage();
    for (std::size_t i = 0; i < kPageBytes; ++i) {
        // The range is half open, and byte i of the page comes from byte i - offset of the input.
        // For 20 bytes at 3990, page bytes 3990 to 3999 take input bytes 0 to 9 and the other ten
        // are dropped.
        const bool changed = i >= row.offset && i < row.changedUpTo;
        const std::uint8_t expected = changed ? bytes[i - row.offset] : before[i];
        if (screen_.page()[i] != expected) {
            ADD_FAILURE() << "page byte " << i << " is " << int{screen_.page()[i]} << ", not "
                          << int{expected};
            break;
        }
    }
    // The listener hears of every changed byte and of nothing past the page.
    for (const PageEvent& event : listener_.events) {
        ASSERT_EQ(event.kind, PageEvent::Kind::bytesChanged);
        EXPECT_LE(event.first + event.count, kPageBytes);
    }
    // A write that changes something is reported as exactly one event, already cut to the page: 20
    // bytes at 3990 are reported as 10. Where nothing changes, only the general limits above
    // apply.
    if (row.changedUpTo > row.offset) {
        EXPECT_EQ(listener_.events,
                  (std::vector<PageEvent>{
                      {PageEvent::Kind::bytesChanged, row.offset, row.changedUpTo - row.offset}}));
    }
    EXPECT_EQ(screen_.cursorRow(), 12);
    EXPECT_EQ(screen_.cursorColumn(), 34);
    EXPECT_EQ(screen_.foreground(), 8);
    EXPECT_EQ(screen_.currentAttribute(), 8);
}

// The page is 25 rows of 160 bytes, 4000 in all. The cases sit around that end: a write of 4096
// loses its last 96 bytes, five bytes at 3999 change one, and a write at 4000 or beyond changes
// none.
const PageWriteCase kPageWriteCases[] = {
    {"WholePage", 0, 4000, kPageBytes},
    {"MoreThanThePage", 0, 4096, kPageBytes},
    {"Row1", 0, 160, kRowBytes},
    {"Row25", cellOffset(25, 1), 160, kPageBytes},
    {"AcrossTheEnd", 3990, 20, kPageBytes},
    {"LastByteOnly", 3999, 5, kPageBytes},
    {"AtTheEnd", 4000, 10, 4000},
    {"PastTheEnd", 5000, 10, 5000},
    {"Nothing", 0, 0, 0},
    {"NothingAtTheEnd", 4000, 0, 4000},
};

INSTANTIATE_TEST_SUITE_P(Writes, PageWriteTest, ::testing::ValuesIn(kPageWriteCases), caseName);

// Uses a start on row 25 because a write wrongly taken for a screen operation would then also show
// up as a scroll.
TEST_F(TextScreenTest, APageWriteIsNoScreenOperation) {
    startWithCursorAt(25, 1);
    screen_.writePageBytes(0, originalPage());
    EXPECT_FALSE(screen_.inUse());
    EXPECT_EQ(listener_.count(PageEvent::Kind::firstUse), 0);
    EXPECT_EQ(listener_.count(PageEvent::Kind::rowsScrolled), 0);
}

// ---- The start, and the first screen operation -------------------------------

struct FirstOperationCase {
    const char* name;
    Step step;
    // The operation's own effect after the scroll: the cursor it leaves.
    int cursorRow;
    int cursorColumn;
    // Scrolls made by the operation itself, not counting the one owed to the start.
    int ownScrolls;
};

class StartOnRow25Test : public TextScreenTest,
                         public ::testing::WithParamInterface<FirstOperationCase> {};

TEST_P(StartOnRow25Test, TheFirstScreenOperationScrollsTheTextViewOnce) {
    startWithCursorAt(25, 7);
    EXPECT_EQ(screen_.startRow(), 25);
    // The cursor already reads row 24 before the scroll has happened, while startRow keeps the 25
    // it was given.
    EXPECT_EQ(screen_.cursorRow(), 24);
    EXPECT_EQ(screen_.cursorColumn(), 7);
    EXPECT_TRUE(screen_.scrollOnFirstUse());

    run(screen_, GetParam().step);

    // Has to be an ASSERT, because the two lines after it index into the list.
    ASSERT_GE(listener_.events.size(), 2u);
    EXPECT_EQ(listener_.events[0], kFirstUse);
    EXPECT_EQ(listener_.events[1], kTextViewScrolled) << "the scroll comes before the work";
    EXPECT_EQ(listener_.count(PageEvent::Kind::rowsScrolled), 1 + GetParam().ownScrolls);
    EXPECT_EQ(screen_.cursorRow(), GetParam().cursorRow);
    EXPECT_EQ(screen_.cursorColumn(), GetParam().cursorColumn);

    // Nothing later scrolls for the start again.
    screen_.placeCursor(5, 5);
    // These steps print single characters and end no line, even on row 25, so they have no reason
    // of their own to scroll and both counts must stay as they were.
    screen_.setForeground(7);
    screen_.printText("x");
    screen_.placeCursor(25, 1);
    screen_.printText("y");
    EXPECT_EQ(listener_.count(PageEvent::Kind::rowsScrolled), 1 + GetParam().ownScrolls);
    EXPECT_EQ(listener_.count(PageEvent::Kind::firstUse), 1);
}

// Each operation begins at row 24, column 7, where a start at row 25, column 7 puts the cursor. A
// colour leaves it there, and one printed character moves it to column 8.
const FirstOperationCase kFirstOperationCases[] = {
    {"PlaceCursor", place(1, 1), 1, 1, 0},
    {"SetForeground", colour(7), 24, 7, 0},
    {"PrintText", text("Q"), 24, 8, 0},
    // A line end on row 24 scrolls by itself as well.
    {"PrintLine", line(""), 24, 1, 1},
    {"ClearScreen", clear(), 1, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Operations, StartOnRow25Test, ::testing::ValuesIn(kFirstOperationCases),
                         caseName);

TEST_F(TextScreenTest, StartingOnRow25MovesThePictureUpOneRowAndKeepsRow25) {
    startWithCursorAt(25, 1);
    // Any placement in range would do: it is here to cause the first use and writes no cell
    // itself. The old row 1 is lost, rows 2 to 24 move up to 1 to 23, and row 24 is left blank.
    screen_.placeCursor(23, 1);
    for (int row = 1; row <= 23; ++row) {
        expectRow(row, originalCell(row + 1));
    }
    expectRow(24, kBlank);
    expectRow(25, originalCell(25));
}

TEST_F(TextScreenTest, TheFirstPrintAfterARow25StartLandsOnRow24) {
    startWithCursorAt(25, 7);
    screen_.printText("Q");
    EXPECT_EQ(screen_.cell(24, 7), printed('Q'));
    // The blank beside the 'Q' shows that the scroll came first. Had the character been printed
    // before it, the 'Q' would have moved up to row 23.
    EXPECT_EQ(screen_.cell(24, 6), kBlank);
    EXPECT_EQ(screen_.cell(25, 7), originalCell(25));
}

// Empty text returns with the start's scroll still to come. An empty line is different: it ends a
// line, so it does count as a first use.
TEST_F(TextScreenTest, EmptyTextIsNoFirstUse) {
    startWithCursorAt(25, 7);
    screen_.printText("");
    EXPECT_FALSE(screen_.inUse());
    EXPECT_TRUE(listener_.events.empty());
    expectRow(1, originalCell(1));
    EXPECT_EQ(screen_.cursorRow(), 24);
    EXPECT_EQ(screen_.cursorColumn(), 7);
}

struct CursorHidingCase {
    const char* name;
    // A function rather than a Step, since the cases include a page write, which Step cannot
    // express.
    std::function<void(TextScreen&)> operation;
    bool hides;
};

class CursorHidingTest : public TextScreenTest,
                         public ::testing::WithParamInterface<CursorHidingCase> {};

TEST_P(CursorHidingTest, OnlyAnOperationThatMovesTheCursorHidesIt) {
    // The screen is used as built, without the fixture's start, so the cursor is known to be
    // visible before the single operation.
    EXPECT_FALSE(screen_.cursorHidden());
    GetParam().operation(screen_);
    EXPECT_EQ(screen_.cursorHidden(), GetParam().hides);
}

// Hiding follows neither first use nor printed characters: setting a colour is a first use but
// leaves the cursor visible, while an empty line prints nothing yet hides it because it moves it.
INSTANTIATE_TEST_SUITE_P(
    Operations, CursorHidingTest,
    ::testing::Values(
        CursorHidingCase{"PlaceCursor", [](TextScreen& screen) { screen.placeCursor(3, 4); }, true},
        CursorHidingCase{"PrintText", [](TextScreen& screen) { screen.printText("a"); }, true},
        CursorHidingCase{"PrintLine", [](TextScreen& screen) { screen.printLine(""); }, true},
        CursorHidingCase{"ClearScreen", [](TextScreen& screen) { screen.clearScreen(); }, true},
        CursorHidingCase{"SetForeground", [](TextScreen& screen) { screen.setForeground(8); },
                         false},
        CursorHidingCase{"EmptyPrint", [](TextScreen& screen) { screen.printText(""); }, false},
        CursorHidingCase{
            "PageWrite",
            [](TextScreen& screen) { screen.writePageBytes(0, std::vector<std::uint8_t>(8, 'x')); },
            false}),
    caseName);

struct StartRowCase {
    int row;
    int column;
    int cursorRow;
    int cursorColumn;
    bool scrollOnFirstUse;
};

class StartCursorTest : public TextScreenTest,
                        public ::testing::WithParamInterface<StartRowCase> {};

TEST_P(StartCursorTest, OnlyRow25ScrollsOnFirstUse) {
    startWithCursorAt(GetParam().row, GetParam().column);
    EXPECT_EQ(screen_.startRow(), GetParam().row);
    EXPECT_EQ(screen_.cursorRow(), GetParam().cursorRow);
    EXPECT_EQ(screen_.cursorColumn(), GetParam().cursorColumn);
    EXPECT_EQ(screen_.scrollOnFirstUse(), GetParam().scrollOnFirstUse);
    // Setting the colour is the plainest first use: it moves no cursor and scrolls nothing by
    // itself, so a scroll counted here can only come from the start row.
    screen_.setForeground(7);
    EXPECT_EQ(listener_.count(PageEvent::Kind::rowsScrolled), GetParam().scrollOnFirstUse ? 1 : 0);
}

// Only the row is changed, from 25 to 24, and the column is kept. A start in column 80 stays at 80
// and is not taken for a pending move.
INSTANTIATE_TEST_SUITE_P(Rows, StartCursorTest,
                         ::testing::Values(StartRowCase{1, 1, 1, 1, false},
                                           StartRowCase{24, 80, 24, 80, false},
                                           StartRowCase{25, 1, 24, 1, true},
                                           StartRowCase{25, 80, 24, 80, true}));

// ---- What the listener hears -------------------------------------------------

TEST_F(TextScreenTest, TheListenerHearsFirstUseOnceAndEveryChange) {
    startWithCursorAt(1, 1);
    screen_.placeCursor(5, 1);
    screen_.printText(digits(85));
    screen_.placeCursor(24, 79);
    screen_.printLine("ab");
    screen_.clearScreen();
    using Kind = PageEvent::Kind;
    // The 85 characters give one change for each row they touch, 80 cells and then 5, followed by
    // one count for the whole text. The line "ab" fills row 24 to column 80, and its end scrolls
    // once. A scroll comes without a bytesChanged for the moved or blanked rows, so a listener has
    // to treat rowsScrolled as a change in itself. Placing the cursor adds nothing after the first
    // use.
    const std::vector<PageEvent> expected{
        kFirstUse,
        {Kind::bytesChanged, cellOffset(5, 1), kRowBytes},
        {Kind::bytesChanged, cellOffset(6, 1), 5 * kBytesPerCell},
        {Kind::charactersPrinted, 85, 0},
        {Kind::bytesChanged, cellOffset(24, 79), 2 * kBytesPerCell},
        {Kind::charactersPrinted, 2, 0},
        kTextViewScrolled,
        {Kind::bytesChanged, 0, kPageBytes},
    };
    EXPECT_EQ(listener_.events, expected);
}

}  // namespace
}  // namespace morrowg1::console
