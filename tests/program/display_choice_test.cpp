/*
 * Checks chooseDisplay against its complete truth table: five yes-or-no facts, hence 32 rows. In
 * the expected answers a window that is asked for and supported comes first, even over a terminal.
 * Next comes the terminal, whatever the input is. With neither, a supported window opens by itself
 * only if there is a graphical display and the input is not redirected; in the remaining cases the
 * answer is None. A change of these rules has to be followed through both halves of the table, the
 * 16 rows with window support and the 16 without.
 */
#include <gtest/gtest.h>

#include "program/DisplayChoice.h"
#include "tests/support/CaseName.h"

namespace morrowg1::program {
namespace {

using console::caseName;

// Short names let a row be read as a line of a table. They are ordinary bools, so two values
// swapped within a row still compile.
constexpr bool yes = true;
constexpr bool no = false;

// One line of the truth table, filled by position in the order of the column heading above the
// rows.
struct ChoiceCase {
    const char* name;
    // Outranked only by a window that is both asked for and supported.
    bool terminal;
    // Changes the answer in one situation only: a supported window that nobody asked for, no
    // terminal, and input not redirected. There it turns None into Window.
    bool graphicalDisplay;
    // Without window support this changes nothing: the answer is the same as for the row that does
    // not ask. With support it gives Window in all eight rows that set it, with or without a
    // display variable.
    bool windowAsked;
    // Matters for a single pair of rows, DesktopLauncher and DisplayButRedirected: the same facts
    // give Window with ordinary input and None with redirected input.
    bool inputRedirected;
    // When this is no, the terminal alone decides: Terminal if there is one, None if not.
    bool windowSupported;
    // The one value compared; the name of the row shows up in the report if it differs.
    DisplayChoice expected;
};

// Adds nothing to the fixture; it ties the rows to the test below.
class DisplayChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// Runs once for each row and needs no terminal or display, since every fact is handed over as a
// value.
TEST_P(DisplayChoiceTest, ShowsTheIntroWhereThePersonIs) {
    const ChoiceCase& c = GetParam();
    // The facts are given by name, in the order their own struct declares them, as C++ demands of
    // designated initialisers. That order differs from the row's, so a row must not be passed on
    // by position.
    EXPECT_EQ(chooseDisplay({.windowAsked = c.windowAsked,
                             .windowSupported = c.windowSupported,
                             .terminalPresent = c.terminal,
                             .graphicalDisplay = c.graphicalDisplay,
                             .inputRedirected = c.inputRedirected}),
              c.expected);
}

// Every combination of a terminal, a display variable, --window and input
// from a file or pipe, in a build with a window and in one without.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayChoiceTest,
    ::testing::Values(
        // terminal, display variable, --window, redirected input, build has a window
        ChoiceCase{"Nothing", no, no, no, no, yes, DisplayChoice::None},
        ChoiceCase{"RedirectedOnly", no, no, no, yes, yes, DisplayChoice::None},
        ChoiceCase{"AskedWithoutDisplay", no, no, yes, no, yes, DisplayChoice::Window},
        ChoiceCase{"AskedWithoutDisplayRedirected", no, no, yes, yes, yes, DisplayChoice::Window},
        ChoiceCase{"DesktopLauncher", no, yes, no, no, yes, DisplayChoice::Window},
        ChoiceCase{"DisplayButRedirected", no, yes, no, yes, yes, DisplayChoice::None},
        ChoiceCase{"DisplayAsked", no, yes, yes, no, yes, DisplayChoice::Window},
        ChoiceCase{"DisplayAskedRedirected", no, yes, yes, yes, yes, DisplayChoice::Window},
        ChoiceCase{"TerminalOnly", yes, no, no, no, yes, DisplayChoice::Terminal},
        ChoiceCase{"TerminalRedirected", yes, no, no, yes, yes, DisplayChoice::Terminal},
        ChoiceCase{"TerminalAsked", yes, no, yes, no, yes, DisplayChoice::Window},
        ChoiceCase{"TerminalAskedRedirected", yes, no, yes, yes, yes, DisplayChoice::Window},
        ChoiceCase{"TerminalOnADesktop", yes, yes, no, no, yes, DisplayChoice::Terminal},
        ChoiceCase{"TerminalOnADesktopRedirected", yes, yes, no, yes, yes, DisplayChoice::Terminal},
        ChoiceCase{"TerminalOnADesktopAsked", yes, yes, yes, no, yes, DisplayChoice::Window},
        ChoiceCase{"TerminalOnADesktopAskedRedirected", yes, yes, yes, yes, yes,
                   DisplayChoice::Window},
        ChoiceCase{"NoSupportNothing", no, no, no, no, no, DisplayChoice::None},
        ChoiceCase{"NoSupportRedirectedOnly", no, no, no, yes, no, DisplayChoice::None},
        ChoiceCase{"NoSupportAskedWithoutDisplay", no, no, yes, no, no, DisplayChoice::None},
        ChoiceCase{"NoSupportAskedWithoutDisplayRedirected", no, no, yes, yes, no,
                   DisplayChoice::None},
        ChoiceCase{"NoSupportDesktopLauncher", no, yes, no, no, no, DisplayChoice::None},
        ChoiceCase{"NoSupportDisplayButRedirected", no, yes, no, yes, no, DisplayChoice::None},
        ChoiceCase{"NoSupportDisplayAsked", no, yes, yes, no, no, DisplayChoice::None},
        ChoiceCase{"NoSupportDisplayAskedRedirected", no, yes, yes, yes, no, DisplayChoice::None},
        ChoiceCase{"NoSupportTerminalOnly", yes, no, no, no, no, DisplayChoice::Terminal},
        ChoiceCase{"NoSupportTerminalRedirected", yes, no, no, yes, no, DisplayChoice::Terminal},
        ChoiceCase{"NoSupportTerminalAsked", yes, no, yes, no, no, DisplayChoice::Terminal},
        ChoiceCase{"NoSupportTerminalAskedRedirected", yes, no, yes, yes, no,
                   DisplayChoice::Terminal},
        ChoiceCase{"NoSupportTerminalOnADesktop", yes, yes, no, no, no, DisplayChoice::Terminal},
        ChoiceCase{"NoSupportTerminalOnADesktopRedirected", yes, yes, no, yes, no,
                   DisplayChoice::Terminal},
        ChoiceCase{"NoSupportTerminalOnADesktopAsked", yes, yes, yes, no, no,
                   DisplayChoice::Terminal},
        ChoiceCase{"NoSupportTerminalOnADesktopAskedRedirected", yes, yes, yes, yes, no,
                   DisplayChoice::Terminal}),
    caseName);

}  // namespace
}  // namespace morrowg1::program
