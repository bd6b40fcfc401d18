// Random page operations with random arguments, the presenter's frames fed to
// a terminal emulator, and after every frame the emulator's screen compared
// with the page cell for cell: glyph, colours and blink; cells the page never
// wrote still show what the terminal showed before; the cursor hidden, or
// shown where the page has it. The error stop throws, and the run goes on.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/errors/ErrorTexts.h"
#include "console/page/Cp437.h"
#include "console/page/PageLayout.h"
#include "console/page/PageListener.h"
#include "console/page/Palette.h"
#include "console/page/TextScreen.h"
#include "console/rendering/Presenter.h"
#include "console/rendering/TerminalCapabilities.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "tests/support/PageOnTerminal.h"
#include "tests/support/ThrowingStop.h"
#include "tests/support/VirtualTerminal.h"

namespace {

using namespace morrowg1::console;
using morrowg1::fuzz::FuzzInput;
using morrowg1::fuzz::require;

// Limit for the text of one print or one scribble.
constexpr std::size_t kLongestText = 200;
constexpr std::size_t kLongestPageWrite = 600;

// Turns a cell index counted from 0 into a row and column counted from 1: on 80 columns, index 85
// is row 2, column 6. The message is built only on failure, which matters because this runs
// several times for each cell of each frame.
void requireOfCell(bool holds, const char* what, std::size_t index) {
    if (!holds) {
        morrowg1::fuzz::invariantBroken(std::string(what) + " at row " +
                                        std::to_string(index / kPageColumns + 1) + " column " +
                                        std::to_string(index % kPageColumns + 1));
    }
}

// Letters in colours, on every cell, as a shell session might leave them.
void fillWithShellText(VirtualTerminal& terminal) {
    // Neighbouring cells get different letters and neighbouring rows different colours, so a cell
    // that was moved or overwritten by mistake shows up. Row 1 gets colours 32 and 41 and starts
    // with "cde".
    for (int row = 1; row <= kPageRows; ++row) {
        std::string line = "\x1b[" + std::to_string(row) + "H\x1b[0;" +
                           std::to_string(31 + row % 7) + ";" + std::to_string(40 + row % 3) + "m";
        for (int column = 1; column <= kPageColumns; ++column) {
            line += static_cast<char>('a' + (row + column) % 26);
        }
        terminal.feed(line);
    }
    terminal.feed("\x1b[0m\x1b[25;1H");
}

// What each terminal cell should show: the page's cell, or, until the page
// writes there, what the terminal showed before the program.
class ScreenModel final : public PageListener {
  public:
    // Copies what the terminal shows now, so the shell text must already be on it. From here on, a
    // cell that holds a value has not been touched by the page, and an empty one is judged by the
    // page's content.
    ScreenModel(Presenter& presenter, const VirtualTerminal& terminal) : presenter_(presenter) {
        for (std::size_t index = 0; index < kCellCount; ++index) {
            earlier_[index] = terminal.cell(static_cast<int>(index / kPageColumns) + 1,
                                            static_cast<int>(index % kPageColumns) + 1);
        }
    }

    void firstUse() override {}
    void charactersPrinted(std::size_t) override {}

    // Passes the change on to the presenter, then marks each cell it touches as the page's own,
    // even when only one of the cell's bytes was written.
    void bytesChanged(std::size_t firstByte, std::size_t byteCount) override {
        presenter_.bytesChanged(firstByte, byteCount);
        // With a count of 0 at byte 0, the subtraction below would wrap around to a huge index.
        if (byteCount == 0 || firstByte >= kPageBytes) {
            return;
        }
        // The last byte is inclusive and held to the page's end. With two bytes to a cell, a write
        // of 2 bytes at byte 3 ends at byte 4 and touches cells 1 and 2.
        const std::size_t lastByte = std::min(firstByte + byteCount, kPageBytes) - 1;
        for (std::size_t index = firstByte / kBytesPerCell; index <= lastByte / kBytesPerCell;
             ++index) {
            earlier_[index].reset();
        }
    }

    // The terminal scrolls the same rows: what it showed moves up with them.
    void rowsScrolled(int topRow, int bottomRow) override {
        presenter_.rowsScrolled(topRow, bottomRow);
        // Goes from the top down so that each row is read before it is overwritten. For rows 1 to
        // 3, row 2 moves to 1 and row 3 to 2; row 3 is then forgotten, because the page decides
        // what the freed row shows.
        for (int row = topRow; row < bottomRow; ++row) {
            std::copy_n(earlier_.begin() + static_cast<std::ptrdiff_t>(cellIndex(row + 1, 1)),
                        kPageColumns,
                        earlier_.begin() + static_cast<std::ptrdiff_t>(cellIndex(row, 1)));
        }
        forgetEarlier(cellIndex(bottomRow, 1), kPageColumns);
    }

    void forgetEarlier(std::size_t firstCell, std::size_t count) {
        std::fill_n(earlier_.begin() + static_cast<std::ptrdiff_t>(firstCell), count, std::nullopt);
    }

    const std::optional<TerminalCell>& earlier(std::size_t index) const { return earlier_[index]; }

  private:
    Presenter& presenter_;
    std::array<std::optional<TerminalCell>, kCellCount> earlier_;
};

// How a blinking cell must look. In ordinary frames the glyph is either drawn or replaced by a
// space, with the terminal's blink attribute off; after the final frame the glyph is drawn and
// that attribute must be on.
enum class BlinkShown { Visible, Hidden, ByTerminal };

// Filling the terminal in a constructor puts the shell text there while the members of
// PageShownOnTerminal are still being built, in time for the model's copy.
struct ShellTerminal {
    ShellTerminal() { fillWithShellText(terminal); }
    VirtualTerminal terminal{kPageRows, kPageColumns};
};

// Ties the page to an emulated terminal. Operations on screen() report their changes to the model,
// which hands them to the presenter; frame() and handBack() feed the presenter's bytes to the
// terminal and then check each cell and the cursor.
class PageShownOnTerminal {
  public:
    explicit PageShownOnTerminal(TerminalCapabilities capabilities)
        : mode_(capabilities.colourMode),
          presenter_(capabilities),
          model_(presenter_, shell_.terminal),
          screen_(stop_, model_) {}

    TextScreen& screen() { return screen_; }

    void adoptStartCursor(int row, int column) { screen_.adoptStartCursor(row, column); }

    void frame(bool blinkVisible) {
        const std::string bytes = presenter_.frame(screen_.page(), blinkVisible, visibleCursor());
        terminal().feed(bytes);
        // An empty frame does not count, since it cannot have changed the cursor the shell left.
        // Once set, the flag stays set.
        framesSent_ = framesSent_ || !bytes.empty();
        expectScreenShowsPage(blinkVisible ? BlinkShown::Visible : BlinkShown::Hidden);
        expectCursor(visibleCursor());
    }

    // The terminal's contents were lost (a stop, a resize): plain text over
    // them, and the next frame must repaint every cell.
    void scribbleAndInvalidate(std::string_view text, int row, int column) {
        // Resets the pen, moves to the given place and shows the cursor, so the next frame also
        // has to hide the cursor again if the page wants it hidden.
        std::string scribble =
            "\x1b[0m\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H\x1b[?25h";
        for (const char c : text) {
            // Control bytes and bytes from 0x7F up become dots, so the text cannot carry escape
            // sequences of its own. This holds for signed char too, where bytes above 127 are
            // negative and fail the first test.
            scribble += c >= 0x20 && c < 0x7F ? c : '.';
        }
        terminal().feed(scribble);
        presenter_.invalidate();
        // No earlier content is left to preserve, so the next check holds even cells the page
        // never wrote to the page's content.
        model_.forgetEarlier(0, kCellCount);
    }

    void handBack() {
        // A page in use hands back its cursor even if it was hidden until now. Otherwise the start
        // cursor is used, and visibleCursor() must then hold a value: the cursor may not be hidden
        // before the page's first use.
        const CursorPlacement cursor =
            screen_.inUse() ? CursorPlacement{screen_.cursorRow(),
                                              std::min(screen_.cursorColumn(), kPageColumns)}
                            : *visibleCursor();
        terminal().feed(presenter_.finalFrame(screen_.page()) + Presenter::handBack(cursor));
        // Makes expectCursor compare the position even if no frame sent anything before.
        framesSent_ = true;
        expectScreenShowsPage(BlinkShown::ByTerminal);
        expectCursor(cursor);
    }

  private:
    VirtualTerminal& terminal() { return shell_.terminal; }

    // As the console asks it: visible until the first operation that moves it.
    std::optional<CursorPlacement> visibleCursor() const {
        if (screen_.cursorHidden()) {
            return std::nullopt;
        }
        // The column can stand one past the last, which the terminal cannot show: on 80 columns,
        // 81 becomes 80.
        const int row = screen_.inUse() ? screen_.cursorRow() : screen_.startRow();
        return CursorPlacement{row, std::min(screen_.cursorColumn(), kPageColumns)};
    }

    void expectScreenShowsPage(BlinkShown blink) const {
        for (std::size_t index = 0; index < kCellCount; ++index) {
            const TerminalCell shown =
                shell_.terminal.cell(static_cast<int>(index / kPageColumns) + 1,
                                     static_cast<int>(index % kPageColumns) + 1);
            // A cell with a kept value must still match it exactly. The page's own content for
            // that cell is not looked at until something writes there.
            if (const auto& earlier = model_.earlier(index)) {
                requireOfCell(shown == *earlier, "a cell the page never wrote changed", index);
                continue;
            }
            expectShows(cellAt(screen_.page(), index), shown, blink, index);
        }
    }

    void expectShows(ScreenCell cell, const TerminalCell& shown, BlinkShown blink,
                     std::size_t index) const {
        const bool blinking = blinks(cell.attribute);
        // Only the glyph gives way to a space in the hidden phase; the colours are still checked
        // below.
        const bool blankedByBlink = blinking && blink == BlinkShown::Hidden;
        requireOfCell(shown.glyph == (blankedByBlink ? U' ' : cp437ToUnicode(cell.character)),
                      "the glyph differs from the page", index);
        requireOfCell(shown.blink == (blinking && blink == BlinkShown::ByTerminal),
                      "the terminal's blink differs from the page", index);
        requireOfCell(
            showsColours(shown, foregroundOf(cell.attribute), backgroundOf(cell.attribute), mode_),
            "the colours differ from the page", index);
        requireOfCell(!shown.bold && !shown.underline && !shown.reverse,
                      "the cell shows a pen the page never set", index);
    }

    void expectCursor(std::optional<CursorPlacement> wanted) const {
        // With nothing sent yet, the terminal still has the shell's cursor, so only its visibility
        // is checked, not its place.
        if (!framesSent_) {
            require(shell_.terminal.cursorVisible(), "the cursor was hidden before any frame");
            return;
        }
        require(shell_.terminal.cursorVisible() == wanted.has_value(),
                wanted ? "the cursor is hidden" : "the cursor is shown");
        if (wanted) {
            require(shell_.terminal.cursor() == TerminalCursor{wanted->row, wanted->column},
                    "the cursor is not where the page has it");
        }
    }

    ColourMode mode_;
    // Before the model, which reads what the shell left on it.
    ShellTerminal shell_;
    // Construction follows this order: the presenter and the filled terminal go into the model,
    // and the stop and the model into the screen. Moving one of them would pass on an object that
    // is not built yet.
    ThrowingStop stop_;
    Presenter presenter_;
    ScreenModel model_;
    TextScreen screen_;
    bool framesSent_ = false;
};

}  // namespace

namespace {

std::int16_t coordinate(FuzzInput& script, int highest) {
    // Mostly near the page, sometimes anything at all.
    if (script.flag()) {
        return static_cast<std::int16_t>(script.word());
    }
    // Gives -1 up to highest + 1, so values just outside both ends come up as well. For a highest
    // of 25 the range is -1 to 26, and the byte 255 gives 255 % 28 - 1 = 2.
    return static_cast<std::int16_t>(script.byte() % (highest + 3) - 1);
}

// Only the two operations that check their arguments may stop, and they stop
// with "Illegal function call" before changing what they were to change.
void runOperation(FuzzInput& script, PageShownOnTerminal& run) {
    TextScreen& screen = run.screen();
    // Values 9 to 11 fall to the default, so a quarter of the remainders draw a frame and check
    // the screen between changes.
    switch (script.byte() % 12) {
        case 0: {
            const int row = screen.cursorRow();
            const int column = screen.cursorColumn();
            // Read in separate statements because the order in which call arguments are evaluated
            // is unspecified; the same input must give the same row and column on every build.
            const std::int16_t newRow = coordinate(script, kPageRows);
            const std::int16_t newColumn = coordinate(script, kPageColumns);
            try {
                screen.placeCursor(newRow, newColumn);
            } catch (const StopCalled& stop) {
                require(stop.errorNumber == kIllegalFunctionCall, "placeCursor stopped oddly");
                require(screen.cursorRow() == row && screen.cursorColumn() == column,
                        "a refused placeCursor moved the cursor");
            }
            break;
        }
        case 1: {
            const Attribute attribute = screen.currentAttribute();
            try {
                // The near range is -1 to 16, so refused values on both sides of 0 to 15 are tried
                // too.
                screen.setForeground(coordinate(script, 15));
            } catch (const StopCalled& stop) {
                require(stop.errorNumber == kIllegalFunctionCall, "setForeground stopped oddly");
                require(screen.currentAttribute() == attribute,
                        "a refused setForeground changed the colour");
            }
            break;
        }
        // From here on no case catches a stop, so one thrown by these operations leaves the target
        // as an uncaught exception and ends the run.
        case 2:
            screen.printText(script.text(kLongestText));
            break;
        case 3:
            screen.printLine(script.text(kLongestText));
            break;
        case 4:
            screen.clearScreen();
            break;
        case 5: {
            // Offsets reach 99 bytes past the page's end, so writes that cross the end and writes
            // that start beyond it both occur.
            const std::size_t offset = script.word() % (kPageBytes + 100);
            screen.writePageBytes(offset, script.run(kLongestPageWrite));
            break;
        }
        case 6:
            // Counts run from 0 to 255, so scrolling by nothing and by more rows than the page has
            // are both covered.
            screen.scrollWholePage(script.byte());
            break;
        case 7:
            screen.blankRow(script.byte() % kPageRows + 1);
            break;
        case 8: {
            // Row and column are kept on the page here, as they go straight into the terminal's
            // cursor sequence.
            const int row = script.byte() % kPageRows + 1;
            const int column = script.byte() % kPageColumns + 1;
            run.scribbleAndInvalidate(script.text(kLongestText), row, column);
            break;
        }
        default:
            run.frame(script.flag());
            break;
    }
    // One column past the last is allowed, the same position that visibleCursor() and handBack()
    // pull back onto the page.
    require(screen.cursorRow() >= 1 && screen.cursorRow() <= kPageRows &&
                screen.cursorColumn() >= 1 && screen.cursorColumn() <= kPageColumns + 1,
            "the cursor left the page");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput script(data, size);
    // Every colour mode, with and without the erase and repeat sequences.
    const std::uint8_t terminalKind = script.byte();
    // The low part picks the colour mode by remainder and two bits switch the sequences. The byte
    // 0x31 is 49, which gives mode 1 with both sequences on.
    PageShownOnTerminal run(TerminalCapabilities{
        .colourMode = static_cast<ColourMode>(terminalKind % 3),
        .eraseCharacters = (terminalKind & 0x10) != 0,
        .repeatCharacter = (terminalKind & 0x20) != 0,
    });
    // Read as signed bytes, from -128 to 127, so start positions off the page are tried as well;
    // the byte 255 gives -1.
    const int startRow = static_cast<std::int8_t>(script.byte());
    const int startColumn = static_cast<std::int8_t>(script.byte());
    run.adoptStartCursor(startRow, startColumn);
    while (!script.empty()) {
        runOperation(script, run);
    }
    // Even a script with no operations gets one full comparison, and the hand-back is checked
    // after it.
    run.frame(true);
    run.handBack();
    return 0;
}
