// The exact bytes the presenter sends for a page edit. The screen tests show
// that the terminal ends up right; these show what it cost: a pen that sends
// whole colours or a cursor that always moves by CUP looks the same on screen.
#include <gtest/gtest.h>

#include <bitset>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/page/Cp437.h"
#include "console/rendering/Presenter.h"
#include "tests/support/CaseName.h"
#include "tests/support/PageOnTerminal.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::console {
namespace {

// ---- The table's language ----------------------------------------------------

// Cells of one row from the given column on, CP437 codes, one attribute.
struct Put {
    int row;
    int column;
    std::string text;
    Attribute attribute;
};

// Rows topRow+1..bottomRow up one, bottomRow blank, as the page does it.
struct Scroll {
    int topRow;
    int bottomRow;
    Attribute blankAttribute;
};

enum class FrameKind { BlinkVisible, BlinkHidden, Final };

struct Frame {
    std::optional<Scroll> scroll;
    std::vector<Put> puts;
    FrameKind kind = FrameKind::BlinkVisible;
    std::optional<CursorPlacement> cursor;
};

Frame draw(std::vector<Put> puts, FrameKind kind = FrameKind::BlinkVisible) {
    return Frame{std::nullopt, std::move(puts), kind, std::nullopt};
}
Frame drawWithCursor(std::vector<Put> puts, CursorPlacement cursor) {
    return Frame{std::nullopt, std::move(puts), FrameKind::BlinkVisible, cursor};
}
Frame scrollThenDraw(Scroll scroll, std::vector<Put> puts) {
    return Frame{scroll, std::move(puts), FrameKind::BlinkVisible, std::nullopt};
}

struct ByteCase {
    std::string name;
    TerminalCapabilities capabilities;
    // Drawn first, their bytes not looked at: what the terminal shows and
    // where its pen and cursor stand when the frame starts.
    std::vector<Frame> before;
    Frame frame;
    std::string bytes;
};

void PrintTo(const ByteCase& byteCase, std::ostream* out) {
    *out << byteCase.name;
}

constexpr TerminalCapabilities k16{ColourMode::Standard16, false, false, false, true};
constexpr TerminalCapabilities k256{ColourMode::Indexed256, false, false, false, true};
constexpr TerminalCapabilities kTrue{ColourMode::TrueColour, false, false, false, true};
constexpr TerminalCapabilities k16Erase{ColourMode::Standard16, true, false, false, true};
constexpr TerminalCapabilities k16Repeat{ColourMode::Standard16, false, true, true, true};
constexpr TerminalCapabilities k16EraseRepeat{ColourMode::Standard16, true, true, true, true};
// tmux before 3.5: REP repeats an ASCII glyph only.
constexpr TerminalCapabilities k16RepeatAscii{ColourMode::Standard16, false, true, false, true};
// xterm: no synchronized output.
constexpr TerminalCapabilities k16Unsynchronized{ColourMode::Standard16, false, false, false,
                                                 false};

// The first frame turns autowrap off and hides the cursor before anything.
const std::string kFirst = "\x1b[?7l\x1b[?25l";
// U+2588, the full block of code 0xDB.
const std::string kBlock = "\xe2\x96\x88";

std::string times(std::string_view text, int count) {
    std::string out;
    for (int index = 0; index < count; ++index) {
        out += text;
    }
    return out;
}

std::string blanks(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

// Cells 12/10-12/19 hold "abcdefghij" in light grey on black: the pen is
// 7 on 0 and the cursor stands on 12/20.
const std::vector<Frame> kTextOnRow12 = {draw({{12, 10, "abcdefghij", 0x07}})};
// Column 80 was written last: the cursor is past the last column, where
// terminals differ on whether it waits to wrap.
const std::vector<Frame> kColumn80Written = {draw({{5, 80, "Z", 0x07}})};
// "ab" on 5/1: the pen 7 on 0, the cursor on 5/3.
const std::vector<Frame> kTwoCellsOnRow5 = {draw({{5, 1, "ab", 0x07}})};

// ---- The table -------------------------------------------------------------------
// Moves are the shortest that reach the cell: CUP (CSI r;c H), VPA (CSI r d),
// CHA (CSI c G), CUU/CUD/CUF/CUB (CSI n A/B/C/D), CR, LF, BS, or the cells on
// the way written again. On a tie the move tried first stays: CUP before
// relative moves, VPA before CUD and CUU, CHA before CUF and CUB, a count
// before four single LF or BS.

std::vector<ByteCase> penCases() {
    return {
        // An unknown pen is reset, then given both colours: the terminal's
        // default colours are not the PC's black and grey.
        {"FirstPenStandard16",
         k16,
         {},
         draw({{3, 5, "A", 0x07}}),
         kFirst + "\x1b[3;5H\x1b[0;37;40mA"},
        {"FirstPenIndexed256",
         k256,
         {},
         draw({{3, 5, "A", 0x07}}),
         kFirst + "\x1b[3;5H\x1b[0;38;5;248;48;5;16mA"},
        {"FirstPenTrueColour",
         kTrue,
         {},
         draw({{3, 5, "A", 0x07}}),
         kFirst + "\x1b[3;5H\x1b[0;38;2;170;170;170;48;2;0;0;0mA"},
        // After that, only what changes.
        {"ForegroundOnlyStandard16", k16, kTwoCellsOnRow5, draw({{5, 3, "c", 0x0F}}), "\x1b[97mc"},
        {"ForegroundOnlyIndexed256", k256, kTwoCellsOnRow5, draw({{5, 3, "c", 0x0F}}),
         "\x1b[38;5;231mc"},
        {"ForegroundOnlyTrueColour", kTrue, kTwoCellsOnRow5, draw({{5, 3, "c", 0x0F}}),
         "\x1b[38;2;255;255;255mc"},
        {"BackgroundOnlyStandard16", k16, kTwoCellsOnRow5, draw({{5, 3, "c", 0x17}}), "\x1b[44mc"},
        {"BackgroundOnlyIndexed256", k256, kTwoCellsOnRow5, draw({{5, 3, "c", 0x17}}),
         "\x1b[48;5;19mc"},
        {"BackgroundOnlyTrueColour", kTrue, kTwoCellsOnRow5, draw({{5, 3, "c", 0x17}}),
         "\x1b[48;2;0;0;170mc"},
        {"BothColoursStandard16", k16, kTwoCellsOnRow5, draw({{5, 3, "c", 0x4E}}), "\x1b[93;41mc"},
        {"BothColoursIndexed256", k256, kTwoCellsOnRow5, draw({{5, 3, "c", 0x4E}}),
         "\x1b[38;5;227;48;5;124mc"},
        {"BothColoursTrueColour", kTrue, kTwoCellsOnRow5, draw({{5, 3, "c", 0x4E}}),
         "\x1b[38;2;255;255;85;48;2;170;0;0mc"},
        // Dark grey is bright black, 90; brown is ANSI yellow, 43.
        {"DarkGreyOnBrownStandard16", k16, kTwoCellsOnRow5, draw({{5, 3, "c", 0x68}}),
         "\x1b[90;43mc"},
        {"SamePenSendsNoSgr", k16, kTwoCellsOnRow5, draw({{5, 3, "c", 0x07}}), "c"},
        {"NothingChangedSendsNothing", k16, kTwoCellsOnRow5, draw({{5, 1, "ab", 0x07}}), ""},
        {"PenChangesWithinAFrame",
         k16,
         {},
         draw({{5, 1, "ab", 0x07}, {5, 3, "c", 0x08}}),
         kFirst + "\x1b[5H\x1b[0;37;40mab\x1b[90mc"},
        // The last frame blinks with the terminal's own blink, SGR 5 and 25.
        {"FinalFrameBlinkOnAndOff",
         k16,
         {},
         draw({{5, 1, "a", 0x87}, {5, 2, "b", 0x07}}, FrameKind::Final),
         kFirst + "\x1b[5H\x1b[0;37;40;5ma\x1b[25mb"},
        {"BlinkOnForACellDrawnBefore",
         k16,
         {draw({{5, 1, "a", 0x87}})},
         draw({}, FrameKind::Final),
         "\r\x1b[5ma"},
        // Blink off and both colours: 0;97;44 is one byte shorter than 97;44;25.
        {"ResetWhereShorterThanTheDeltaStandard16",
         k16,
         {},
         draw({{5, 1, "a", 0x87}, {5, 2, "b", 0x1F}}, FrameKind::Final),
         kFirst + "\x1b[5H\x1b[0;37;40;5ma\x1b[0;97;44mb"},
        {"ResetWhereShorterThanTheDeltaTrueColour",
         kTrue,
         {},
         draw({{5, 1, "a", 0x87}, {5, 2, "b", 0x1F}}, FrameKind::Final),
         kFirst +
             "\x1b[5H\x1b[0;38;2;170;170;170;48;2;0;0;0;5ma\x1b[0;38;2;255;255;255;48;2;0;0;170mb"},
        // In the off phase blinking cells are blanks in their own pen.
        {"BlinkOffPhaseBlanksTheGlyphs",
         k16,
         {draw({{5, 10, "ab", 0x87}})},
         draw({}, FrameKind::BlinkHidden),
         "\b\b  "},
    };
}

std::vector<ByteCase> motionCases() {
    return {
        {"NextCellNeedsNoMove", k16, kTextOnRow12, draw({{12, 20, "X", 0x07}}), "X"},
        {"CufOverOneCell", k16, kTextOnRow12, draw({{12, 21, "X", 0x07}}), "\x1b[CX"},
        {"CufOverFiveCells", k16, kTextOnRow12, draw({{12, 25, "X", 0x07}}), "\x1b[5CX"},
        {"ChaFarToTheRight", k16, kTextOnRow12, draw({{12, 60, "X", 0x07}}), "\x1b[60GX"},
        {"BackspacesForAShortStepLeft", k16, kTextOnRow12, draw({{12, 18, "X", 0x07}}), "\b\bX"},
        {"CubForALongerStepLeft", k16, kTextOnRow12, draw({{12, 14, "X", 0x07}}), "\x1b[6DX"},
        {"ChaFarToTheLeft", k16, kTextOnRow12, draw({{12, 2, "X", 0x07}}), "\x1b[2GX"},
        {"CrToColumnOne", k16, kTextOnRow12, draw({{12, 1, "X", 0x07}}), "\rX"},
        {"LfOneRowDown", k16, kTextOnRow12, draw({{13, 20, "X", 0x07}}), "\nX"},
        {"LfTwoRowsDown", k16, kTextOnRow12, draw({{14, 20, "X", 0x07}}), "\n\nX"},
        {"LfThenCr", k16, kTextOnRow12, draw({{13, 1, "X", 0x07}}), "\n\rX"},
        {"LfThenCuf", k16, kTextOnRow12, draw({{14, 25, "X", 0x07}}), "\n\n\x1b[5CX"},
        {"CudSixRowsDown", k16, kTextOnRow12, draw({{18, 20, "X", 0x07}}), "\x1b[6BX"},
        {"CuuTwoRowsUp", k16, kTextOnRow12, draw({{10, 20, "X", 0x07}}), "\x1b[2AX"},
        {"VpaFarUp", k16, kTextOnRow12, draw({{2, 20, "X", 0x07}}), "\x1b[2dX"},
        {"CupWhereBothMovesCostMore", k16, kTextOnRow12, draw({{2, 60, "X", 0x07}}), "\x1b[2;60HX"},
        // Cells on the way that show what they should in the pen as it is
        // are written again: one byte instead of CUF's three.
        {"ResendsACellRatherThanStepOverIt", k16, kTextOnRow12,
         draw({{12, 10, "X", 0x07}, {12, 12, "Y", 0x07}}), "\x1b[10GXbY"},
        {"StepsOverACellInAnotherPen", k16, kTextOnRow12,
         draw({{12, 10, "X", 0x1F}, {12, 12, "Y", 0x1F}}), "\x1b[10G\x1b[97;44mX\x1b[CY"},
        {"CrThenResendsTheRowsStart",
         k16,
         {draw({{12, 1, "ab", 0x07}, {12, 10, "abcdefghij", 0x07}})},
         draw({{12, 3, "X", 0x07}}),
         "\rabX"},
        // Past column 80 only moves that set the column are sure: CR, CHA
        // or CUP, never BS, CUB or CUF from there.
        {"AfterColumn80CrLf", k16, kColumn80Written, draw({{6, 1, "X", 0x07}}), "\r\nX"},
        {"AfterColumn80CrLfLf", k16, kColumn80Written, draw({{7, 1, "X", 0x07}}), "\r\n\nX"},
        {"AfterColumn80ChaOnTheSameRow", k16, kColumn80Written, draw({{5, 78, "X", 0x07}}),
         "\x1b[78GX"},
        {"AfterColumn80ChaThenLf", k16, kColumn80Written, draw({{6, 80, "X", 0x07}}),
         "\x1b[80G\nX"},
        {"AfterColumn80CrLfThenCuf", k16, kColumn80Written, draw({{6, 10, "X", 0x07}}),
         "\r\n\x1b[9CX"},
        {"AfterColumn80CrThenResend",
         k16,
         {draw({{5, 1, "ab", 0x07}, {5, 80, "Z", 0x07}})},
         draw({{5, 3, "X", 0x07}}),
         "\rabX"},
        // A run that ends on column 80 leaves the cursor past it too.
        {"RunToColumn80ThenNextRow",
         k16,
         {},
         draw({{5, 78, "abc", 0x07}, {6, 1, "d", 0x07}}),
         kFirst + "\x1b[5;78H\x1b[0;37;40mabc\r\nd"},
    };
}

std::vector<ByteCase> runCases() {
    return {
        // ECH, then a move past the run, must beat the blanks: 11 do, 10 not.
        {"EchForElevenBlanks",
         k16Erase,
         {},
         draw({{5, 1, blanks(11), 0x17}, {5, 12, "X", 0x17}}),
         kFirst + "\x1b[5H\x1b[0;37;44m\x1b[11X\x1b[12GX"},
        {"TenBlanksAsSpaces",
         k16Erase,
         {},
         draw({{5, 1, blanks(10), 0x17}}),
         kFirst + "\x1b[5H\x1b[0;37;44m" + blanks(10)},
        {"EchForCodeZero",
         k16Erase,
         {},
         draw({{5, 1, std::string(11, '\0'), 0x17}}),
         kFirst + "\x1b[5H\x1b[0;37;44m\x1b[11X"},
        {"EchForBlinkingGlyphsInTheOffPhase",
         k16Erase,
         {},
         draw({{5, 1, "ABCDEFGHIJK", 0x97}}, FrameKind::BlinkHidden),
         kFirst + "\x1b[5H\x1b[0;37;44m\x1b[11X"},
        // ECH would blank them without the terminal's blink.
        {"NoEchForBlanksThatBlink",
         k16Erase,
         {},
         draw({{5, 1, blanks(11), 0x97}}, FrameKind::Final),
         kFirst + "\x1b[5H\x1b[0;37;44;5m" + blanks(11)},
        {"NoEchWithoutTheCapability",
         k16,
         {},
         draw({{5, 1, blanks(11), 0x17}}),
         kFirst + "\x1b[5H\x1b[0;37;44m" + blanks(11)},
        // REP repeats the glyph just printed.
        {"RepForSixGlyphs",
         k16Repeat,
         {},
         draw({{5, 1, "xxxxxx", 0x07}}),
         kFirst + "\x1b[5H\x1b[0;37;40mx\x1b[5b"},
        {"FiveGlyphsPlain",
         k16Repeat,
         {},
         draw({{5, 1, "xxxxx", 0x07}}),
         kFirst + "\x1b[5H\x1b[0;37;40mxxxxx"},
        {"RepForThreeBlocks",
         k16Repeat,
         {},
         draw({{5, 1, "\xdb\xdb\xdb", 0x07}}),
         kFirst + "\x1b[5H\x1b[0;37;40m" + kBlock + "\x1b[2b"},
        {"NoRepForThreeBlocksWhereOnlyAsciiRepeats",
         k16RepeatAscii,
         {},
         draw({{5, 1, "\xdb\xdb\xdb", 0x07}}),
         kFirst + "\x1b[5H\x1b[0;37;40m" + kBlock + kBlock + kBlock},
        {"RepForSixLettersWhereOnlyAsciiRepeats",
         k16RepeatAscii,
         {},
         draw({{5, 1, "xxxxxx", 0x07}}),
         kFirst + "\x1b[5H\x1b[0;37;40mx\x1b[5b"},
        {"TwoBlocksPlain",
         k16Repeat,
         {},
         draw({{5, 1, "\xdb\xdb", 0x07}}),
         kFirst + "\x1b[5H\x1b[0;37;40m" + kBlock + kBlock},
        {"NoRepWithoutTheCapability",
         k16,
         {},
         draw({{5, 1, "xxxxxx", 0x07}}),
         kFirst + "\x1b[5H\x1b[0;37;40mxxxxxx"},
        {"RepBeatsEchForBlanks",
         k16EraseRepeat,
         {},
         draw({{5, 1, blanks(11), 0x17}}),
         kFirst + "\x1b[5H\x1b[0;37;44m \x1b[10b"},
        // A run takes along cells that already show it.
        {"RepRunsOverCellsAlreadyRight",
         k16Repeat,
         {draw({{5, 3, "y", 0x07}})},
         draw({{5, 1, "yyyyyy", 0x07}}),
         "\ry\x1b[5b"},
        {"PlainRunsOverAShortGap",
         k16,
         {draw({{5, 3, "y", 0x07}})},
         draw({{5, 1, "yyyyyy", 0x07}}),
         "\ryyyyyy"},
        {"PlainRunsStopAtALongGap",
         k16,
         {draw({{5, 3, "yyyyy", 0x07}})},
         draw({{5, 1, "yyyyyyyyy", 0x07}}),
         "\ryy\x1b[8Gyy"},
        // Four bytes already right still go along, writing them being no
        // dearer than a move; five are moved over.
        {"PlainRunsOverAGapOfFourBytes",
         k16,
         {draw({{5, 3, "yyyy", 0x07}})},
         draw({{5, 1, "yyyyyyyy", 0x07}}),
         "\ryyyyyyyy"},
        {"PlainRunsOverABlockAlreadyRight",
         k16,
         {draw({{5, 3, "\xdb", 0x07}})},
         draw({{5, 1, "\xdb\xdb\xdb\xdb", 0x07}}),
         "\r" + times(kBlock, 4)},
        {"PlainRunsStopAtTwoBlocksAlreadyRight",
         k16,
         {draw({{5, 3, "\xdb\xdb", 0x07}})},
         draw({{5, 1, "\xdb\xdb\xdb\xdb\xdb\xdb", 0x07}}),
         "\r" + times(kBlock, 2) + "\x1b[5G" + times(kBlock, 2)},
        {"RepRunsOverALongGap",
         k16Repeat,
         {draw({{5, 3, "yyyyy", 0x07}})},
         draw({{5, 1, "yyyyyyyyy", 0x07}}),
         "\ry\x1b[8b"},
    };
}

std::vector<ByteCase> frameCases() {
    // 12 rows of 80 glyphs and m more: 4 + 10 + 80 + 11 * (2 + 80) + 2 + m
    // bytes of cells, 998 + m.
    const auto rowsOfX = [](int lastRowCells) {
        std::vector<Put> puts;
        for (int row = 1; row <= 12; ++row) {
            puts.push_back({row, 1, std::string(80, 'x'), 0x07});
        }
        puts.push_back({13, 1, std::string(static_cast<std::size_t>(lastRowCells), 'x'), 0x07});
        return puts;
    };
    const std::string rowsOfXBytes = "\x1b[1H\x1b[0;37;40m" + std::string(80, 'x') +
                                     times("\r\n" + std::string(80, 'x'), 11) + "\r\n";
    return {
        // Synchronized output only from 1024 bytes of cells on.
        {"FrameOf1023BytesUnmarked",
         k16,
         {},
         draw(rowsOfX(25)),
         kFirst + rowsOfXBytes + std::string(25, 'x')},
        {"FrameOf1024BytesMarked",
         k16,
         {},
         draw(rowsOfX(26)),
         "\x1b[?2026h" + kFirst + rowsOfXBytes + std::string(26, 'x') + "\x1b[?2026l"},
        {"FrameOf1024BytesUnmarkedWithoutSynchronizedOutput",
         k16Unsynchronized,
         {},
         draw(rowsOfX(26)),
         kFirst + rowsOfXBytes + std::string(26, 'x')},
        // DECSTBM homes the cursor, so the next cell is placed by CUP; the
        // row the line feed blanked is written whole.
        {"ScrollOfTheWholeScreen",
         k16,
         {draw({{25, 1, "a", 0x07}})},
         scrollThenDraw(Scroll{1, 25, 0x07}, {{25, 1, "b", 0x07}}),
         "\x1b[1;25r\x1b[25H\n\x1b[r\x1b[25Hb" + blanks(79)},
        {"ScrollOfTheTextView",
         k16,
         {draw({{24, 1, "a", 0x07}})},
         scrollThenDraw(Scroll{1, 24, 0x07}, {}),
         "\x1b[1;24r\x1b[24H\n\x1b[r\x1b[24H" + blanks(80)},
        // The cursor is hidden while the frame draws and shown where asked.
        {"CursorShownAfterTheFirstFrame",
         k16,
         {},
         drawWithCursor({{1, 1, "a", 0x07}}, CursorPlacement{7, 12}),
         kFirst + "\x1b[1H\x1b[0;37;40ma\x1b[7;12H\x1b[?25h"},
        {"CursorMovedAlone",
         k16,
         {drawWithCursor({{1, 1, "a", 0x07}}, CursorPlacement{7, 12})},
         drawWithCursor({}, CursorPlacement{7, 14}),
         "\x1b[?25l\x1b[2C\x1b[?25h"},
        {"CursorStaysPut",
         k16,
         {drawWithCursor({{1, 1, "a", 0x07}}, CursorPlacement{7, 12})},
         drawWithCursor({}, CursorPlacement{7, 12}),
         ""},
        {"CursorHiddenForGood",
         k16,
         {drawWithCursor({{1, 1, "a", 0x07}}, CursorPlacement{7, 12})},
         {},
         "\x1b[?25l"},
    };
}

// ---- Running a case -----------------------------------------------------------

// A page, the presenter drawing it and a terminal shown what it sends; the
// cells the case wrote are those to check on the terminal.
class Drawing {
  public:
    explicit Drawing(TerminalCapabilities capabilities)
        : mode_(capabilities.colourMode), presenter_(capabilities) {}

    std::string draw(const Frame& frame) {
        if (frame.scroll) {
            scroll(*frame.scroll);
        }
        for (const Put& put : frame.puts) {
            write(put);
        }
        std::string bytes;
        switch (frame.kind) {
            case FrameKind::BlinkVisible:
            case FrameKind::BlinkHidden:
                bytes =
                    presenter_.frame(page_, frame.kind == FrameKind::BlinkVisible, frame.cursor);
                break;
            case FrameKind::Final:
                bytes = presenter_.finalFrame(page_);
                break;
        }
        terminal_.feed(bytes);
        blinkVisible_ = frame.kind != FrameKind::BlinkHidden;
        return bytes;
    }

    // Every cell written shows its glyph in its colours on the terminal.
    void expectShowsWrittenCells() const {
        for (std::size_t index = 0; index < kCellCount; ++index) {
            if (!written_[index]) {
                continue;
            }
            const int row = static_cast<int>(index / kPageColumns) + 1;
            const int column = static_cast<int>(index % kPageColumns) + 1;
            const ScreenCell cell = cellAt(page_, index);
            const TerminalCell shown = terminal_.cell(row, column);
            const bool hidden = blinks(cell.attribute) && !blinkVisible_;
            EXPECT_EQ(shown.glyph, hidden ? U' ' : cp437ToUnicode(cell.character))
                << "row " << row << " column " << column;
            EXPECT_TRUE(showsColours(shown, foregroundOf(cell.attribute),
                                     backgroundOf(cell.attribute), mode_))
                << "row " << row << " column " << column;
        }
    }

    const VirtualTerminal& terminal() const { return terminal_; }

  private:
    void write(const Put& put) {
        const std::size_t offset = cellOffset(put.row, put.column);
        for (std::size_t index = 0; index < put.text.size(); ++index) {
            page_[offset + 2 * index] = static_cast<std::uint8_t>(put.text[index]);
            page_[offset + 2 * index + 1] = put.attribute;
            written_.set(cellIndex(put.row, put.column) + index);
        }
        presenter_.bytesChanged(offset, 2 * put.text.size());
    }

    void scroll(const Scroll& scroll) {
        for (int row = scroll.topRow; row <= scroll.bottomRow; ++row) {
            for (int column = 1; column <= kPageColumns; ++column) {
                const std::size_t to = cellIndex(row, column);
                const bool bottom = row == scroll.bottomRow;
                const std::size_t from = bottom ? to : cellIndex(row + 1, column);
                page_[2 * to] = bottom ? kBlankCharacter : page_[2 * from];
                page_[2 * to + 1] = bottom ? scroll.blankAttribute : page_[2 * from + 1];
                written_[to] = bottom || written_[from];
            }
        }
        presenter_.rowsScrolled(scroll.topRow, scroll.bottomRow);
    }

    ColourMode mode_;
    Presenter presenter_;
    PageBytes page_{};
    std::bitset<kCellCount> written_;
    VirtualTerminal terminal_{kPageRows, kPageColumns};
    bool blinkVisible_ = true;
};

class PresenterBytesTest : public testing::TestWithParam<ByteCase> {};

TEST_P(PresenterBytesTest, SendsExactlyTheseBytes) {
    const ByteCase& byteCase = GetParam();
    Drawing drawing(byteCase.capabilities);
    for (const Frame& frame : byteCase.before) {
        drawing.draw(frame);
    }
    EXPECT_EQ(drawing.draw(byteCase.frame), byteCase.bytes);
    // The bytes expected are what the terminal needs: it shows the page.
    drawing.expectShowsWrittenCells();
    if (byteCase.frame.cursor) {
        EXPECT_TRUE(drawing.terminal().cursorVisible());
        EXPECT_EQ(drawing.terminal().cursor(),
                  (TerminalCursor{byteCase.frame.cursor->row, byteCase.frame.cursor->column}));
    } else {
        EXPECT_FALSE(drawing.terminal().cursorVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Pen, PresenterBytesTest, testing::ValuesIn(penCases()), caseName);
INSTANTIATE_TEST_SUITE_P(CursorMotion, PresenterBytesTest, testing::ValuesIn(motionCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Runs, PresenterBytesTest, testing::ValuesIn(runCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Frames, PresenterBytesTest, testing::ValuesIn(frameCases()), caseName);

// The hand-back moves the cursor by CUP, since nothing is known of it then,
// and undoes every mode the frames set.
TEST(PresenterHandBackBytesTest, PlacesTheCursorAndUndoesTheModes) {
    EXPECT_EQ(Presenter::handBack({20, 79}), "\x1b[20;79H\x1b[0m\x1b[?7h\x1b[?25h");
    EXPECT_EQ(Presenter::handBack({25, 1}), "\x1b[25H\x1b[0m\x1b[?7h\x1b[?25h");
}

}  // namespace
}  // namespace morrowg1::console
