/*
 * Checks how an error report is worded and how it reaches the page. The first tests compare plain
 * strings: the message for an error number, the one-line report, and the address made from a
 * source location. The fixture tests then run a ReportWriter over a real TextScreen and read the
 * cells back, whole rows through rowText. The writer keeps its own row and column, so the tests
 * ask it, not the screen's cursor, where the next text goes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <source_location>
#include <string>

#include "console/errors/ErrorTexts.h"
#include "console/page/TextScreen.h"
#include "console/report/ErrorReport.h"
#include "tests/support/ThrowingStop.h"

namespace morrowg1::console {
namespace {

std::string rowText(const TextScreen& screen, int row) {
    std::string text;
    for (int column = 1; column <= kPageColumns; ++column) {
        text += static_cast<char>(screen.cell(row, column).character);
    }
    // On a blank row the search gives npos, and adding 1 wraps it to 0, so the result is an empty
    // string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct TextCase {
    int errorNumber;
    const char* text;
};

class ErrorTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorTextTest, NamesTheError) {
    EXPECT_EQ(errorText(GetParam().errorNumber), GetParam().text);
}

// The last four numbers have no message of their own and must all give the fallback text,
// including the negative one.
INSTANTIATE_TEST_SUITE_P(
    EveryNumber, ErrorTextTest,
    testing::Values(TextCase{5, "Illegal function call"}, TextCase{7, "Out of memory"},
                    TextCase{53, "File not found"}, TextCase{54, "Bad file mode"},
                    TextCase{57, "Device I/O error"}, TextCase{70, "Permission denied"},
                    TextCase{71, "Disk not ready"}, TextCase{72, "Disk-media error"},
                    TextCase{75, "Path/File access error"}, TextCase{76, "Path not found"},
                    TextCase{0, "Unprintable error"}, TextCase{6, "Unprintable error"},
                    TextCase{-1, "Unprintable error"}, TextCase{255, "Unprintable error"}));

TEST(ErrorReportLineTest, RunsTheTextModuleAndAddressTogether) {
    EXPECT_EQ(errorReportLine(53, ErrorLocation{0x1A2B, 0x0040}),
              "File not found in module MORROWG1 at address 1A2B:0040");
    // Both halves are padded to four upper-case hex digits, so 0 becomes 0000.
    EXPECT_EQ(errorReportLine(99, ErrorLocation{0, 0xFFFF}),
              "Unprintable error in module MORROWG1 at address 0000:FFFF");
}

TEST(ErrorLocationTest, IsStablePerCallSiteAndDiffersBetweenSites) {
    // current() is evaluated where it is written, inside the lambda, so both calls of site() yield
    // one location, while the call written out further down yields another.
    const auto site = [] { return ErrorLocation::of(std::source_location::current()); };
    const ErrorLocation first = site();
    EXPECT_EQ(first, site());
    EXPECT_NE(first, ErrorLocation::of(std::source_location::current()));
    EXPECT_THAT(first.text(), testing::MatchesRegex("[0-9A-F]{4}:[0-9A-F]{4}"));
}

class ReportWriterTest : public testing::Test {
  protected:
    // Members are built in declaration order, so these two must stand before screen_, which is
    // constructed from them.
    ThrowingStop stop_;
    NoPageListener listener_;
    TextScreen screen_{stop_, listener_};
};

TEST_F(ReportWriterTest, WritesCharactersOnlyAndKeepsEachCellsAttribute) {
    screen_.setForeground(12);
    screen_.clearScreen();
    ReportWriter writer(screen_, 3);
    // Moves from row 3 to row 4, where the text then lands; the second lineEnd leaves the writer
    // on row 5.
    writer.lineEnd();
    writer.text("Bad file mode");
    writer.lineEnd();
    EXPECT_EQ(rowText(screen_, 4), "Bad file mode");
    EXPECT_EQ(screen_.cell(4, 1).attribute, 12);
    EXPECT_EQ(writer.row(), 5);
    EXPECT_EQ(writer.column(), 1);
    // The screen's own cursor and colours are not the report's.
    EXPECT_EQ(screen_.cursorRow(), 1);
    EXPECT_EQ(screen_.cursorColumn(), 1);
}

TEST_F(ReportWriterTest, ScrollsTheWholePageAtRowTwentyFive) {
    // As after a full-screen wipe: the cursor is left on row 25.
    screen_.clearScreen();
    screen_.placeCursor(1, 1);
    screen_.printText("top row");
    ReportWriter writer(screen_, 25);
    // Row 25 is the last, so each lineEnd here scrolls the page up by one: the file message,
    // written on row 25 after the first scroll, ends on row 23 after two more.
    writer.lineEnd();
    writer.text("File not found in module MORROWG1 at address 0000:0000");
    writer.lineEnd();
    writer.lineEnd();
    writer.text("Hit any key to return to system");
    EXPECT_EQ(rowText(screen_, 23), "File not found in module MORROWG1 at address 0000:0000");
    EXPECT_EQ(rowText(screen_, 24), "");
    EXPECT_EQ(rowText(screen_, 25), "Hit any key to return to system");
    EXPECT_EQ(screen_.cell(1, 1).character, ' ') << "row 1 is lost after three scrolls";

    writer.lineEnd();
    EXPECT_EQ(rowText(screen_, 22), "File not found in module MORROWG1 at address 0000:0000");
    EXPECT_EQ(rowText(screen_, 24), "Hit any key to return to system");
    EXPECT_EQ(rowText(screen_, 25), "");
    EXPECT_EQ(writer.row(), 25);
    EXPECT_EQ(writer.column(), 1);
}

TEST_F(ReportWriterTest, ScrollMovesAttributesWithCharacters) {
    // A cell is two bytes, character first and then attribute.
    screen_.writePageBytes(cellOffset(25, 1), std::array<std::uint8_t, 2>{'z', 0x4F});
    ReportWriter writer(screen_, 25);
    writer.lineEnd();
    EXPECT_EQ(screen_.cell(24, 1), (ScreenCell{'z', 0x4F}));
    EXPECT_EQ(screen_.cell(25, 1).character, ' ');
}

TEST_F(ReportWriterTest, NeverWritesPastColumnEighty) {
    ReportWriter writer(screen_, 1);
    // Ten characters more than the row holds; they must not wrap onto row 2.
    writer.text(std::string(90, 'r'));
    EXPECT_EQ(screen_.cell(1, 80).character, 'r');
    EXPECT_EQ(screen_.cell(2, 1).character, ' ');
}

}  // namespace
}  // namespace morrowg1::console
