// ANSI art read as ANSI.SYS would draw it, from small files made by hand,
// checked cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/tools/picture/PictureSamples.h"
#include "tools/picture/Formats.h"

namespace morrowg1::picture {
namespace {

// Rows and columns from 1, as the art is drawn.
struct ExpectedCell {
    int row;
    int column;
    std::uint8_t character;
    // The PC's attribute byte: foreground in bits 0-3, background in bits 4-6, and in bit 7 either
    // blink or a bright background.
    std::uint8_t attribute;
};

struct AnsiCase {
    const char* name;
    Bytes file;
    std::vector<ExpectedCell> cells;
    // The size expected of the whole picture, not just of the cells listed. The defaults suit a
    // file without a SAUCE record that draws on one row.
    int width = 80;
    int height = 1;
    // Whether bit 7 of the attributes is to be read as a bright background. The attribute byte
    // alone cannot tell.
    bool iceColours = false;
    // Whether the reader has to warn of something; the wording is not compared.
    bool warns = false;

    // googletest finds this by argument-dependent lookup and prints the name in messages, where it
    // would otherwise dump the members.
    friend void PrintTo(const AnsiCase& ansi, std::ostream* out) { *out << ansi.name; }
};

// Light grey on black: what text has before any colour code, and what the cases expect of cells
// nothing was drawn in.
constexpr std::uint8_t kGrey = 0x07;

// A run of one character with an optional tail: repeated('a', 80, "b") fills a row of 80 and puts
// one character past it.
Bytes repeated(char character, std::size_t count, std::string_view after = "") {
    Bytes bytes(count, static_cast<std::uint8_t>(character));
    bytes.insert(bytes.end(), after.begin(), after.end());
    return bytes;
}

// Each entry gives name, file, cells, width, height, iCE colours and warning in that order, and
// trailing ones may be left out. Some texts are split in two, as "AB\x1a" "CD", because a hex
// escape takes in every hex digit that follows: unsplit, C and D would become part of the escape.
// Keep the split when a letter from A to F or a digit comes after one.
std::vector<AnsiCase> ansiCases() {
    // In ColourChanges, 1;31 gives red 4 plus 8 for bold, 0x0C. Then 0;44 gives grey on blue,
    // 0x17, and 5;32 keeps that blue: 0x80 + 0x10 + 0x02 = 0x92. IndexedColours shows the change
    // of colour order: index 9 is bright red, the PC's 0x0C, and index 4 is blue, the PC's 1, so B
    // has 0x1C. In LineEndAfterAFullRow the 80th character already moves the cursor to row 2, so
    // the line end leaves that row blank and b lands on row 3.
    return {
        {"PlainText", bytesOf("AB"), {{1, 1, 'A', kGrey}, {1, 2, 'B', kGrey}, {1, 3, ' ', kGrey}}},
        // Bold brightens, 0 resets, 5 blinks; ANSI red is the PC's 4, blue its 1.
        {"ColourChanges",
         bytesOf("\x1b[1;31mA\x1b[0;44mB\x1b[5;32mC\x1b[22;25;39;49mD"),
         {{1, 1, 'A', 0x0C}, {1, 2, 'B', 0x17}, {1, 3, 'C', 0x92}, {1, 4, 'D', kGrey}}},
        {"BrightForegroundCodes",
         bytesOf("\x1b[94mA\x1b[0;36;7mB"),
         {{1, 1, 'A', 0x09}, {1, 2, 'B', 0x30}}},
        {"CursorForward",
         bytesOf("A\x1b[3CB"),
         {{1, 1, 'A', kGrey}, {1, 4, ' ', kGrey}, {1, 5, 'B', kGrey}}},
        {"CursorPosition",
         bytesOf("\x1b[3;10HX\x1b[HY"),
         {{3, 10, 'X', kGrey}, {1, 1, 'Y', kGrey}},
         80,
         3},
        {"CursorUpDownBack",
         bytesOf("\x1b[2BAB\x1b[1A\x1b[2DC"),
         {{3, 1, 'A', kGrey}, {3, 2, 'B', kGrey}, {2, 1, 'C', kGrey}},
         80,
         3},
        {"MovesStopAtTheEdges",
         bytesOf("\x1b[5D\x1b[9AA\x1b[99CB"),
         {{1, 1, 'A', kGrey}, {1, 80, 'B', kGrey}}},
        {"SaveAndRestore", bytesOf("\x1b[sAB\x1b[uC"), {{1, 1, 'C', kGrey}, {1, 2, 'B', kGrey}}},
        {"LineEnds",
         bytesOf("A\r\nB\nC\rD"),
         {{1, 1, 'A', kGrey}, {2, 1, 'B', kGrey}, {3, 1, 'D', kGrey}},
         80,
         3},
        {"TabStops", bytesOf("A\tB"), {{1, 1, 'A', kGrey}, {1, 9, 'B', kGrey}}},
        // The 81st character goes to the next row, and a line end after a
        // full row moves on from there, as on the PC.
        {"WrapAtColumn80",
         repeated('a', 80, "b"),
         {{1, 80, 'a', kGrey}, {2, 1, 'b', kGrey}},
         80,
         2},
        {"LineEndAfterAFullRow",
         repeated('a', 80, "\r\nb"),
         {{2, 1, ' ', kGrey}, {3, 1, 'b', kGrey}},
         80,
         3},
        {"EndOfFileByteEndsTheText",
         bytesOf("AB\x1a"
                 "CD"),
         {{1, 1, 'A', kGrey}, {1, 2, 'B', kGrey}, {1, 3, ' ', kGrey}}},
        {"EraseToEndOfLine",
         bytesOf("ABC\x1b[1;2H\x1b[44m\x1b[K"),
         {{1, 1, 'A', kGrey}, {1, 2, ' ', 0x17}, {1, 80, ' ', 0x17}}},
        {"EraseDisplayAndHome", bytesOf("AB\x1b[2JC"), {{1, 1, 'C', kGrey}, {1, 2, ' ', kGrey}}},
        {"SequenceCutOffAtTheEnd", bytesOf("A\x1b[3"), {{1, 1, 'A', kGrey}, {1, 2, ' ', kGrey}}},
        {"UnknownSequenceIgnored", bytesOf("A\x1b[2zB"), {{1, 1, 'A', kGrey}, {1, 2, 'B', kGrey}}},
        {"SauceWidthAndLines",
         withSauce(repeated('w', 41), {.width = 40, .lines = 3}),
         {{1, 40, 'w', kGrey}, {2, 1, 'w', kGrey}, {3, 1, ' ', kGrey}},
         40,
         3},
        {"SauceWithComments",
         withSauce(bytesOf("AB"), {.lines = 2, .comments = {"first line", "second"}}),
         {{1, 1, 'A', kGrey}, {1, 2, 'B', kGrey}, {1, 3, ' ', kGrey}, {2, 1, ' ', kGrey}},
         80,
         2},
        {"SauceWithoutEndOfFileByte",
         withSauce(bytesOf("AB"), {.lines = 1, .endOfFileByte = false}),
         {{1, 2, 'B', kGrey}, {1, 3, ' ', kGrey}}},
        // iCE: bit 7 is a bright background instead of blink.
        {"IceFromSauce",
         withSauce(bytesOf("\x1b[5;44mA"), {.lines = 1, .flags = 0x01}),
         {{1, 1, 'A', 0x97}},
         80,
         1,
         true},
        {"IceFromMode", bytesOf("\x1b[?33h\x1b[5;41mA"), {{1, 1, 'A', 0xC7}}, 80, 1, true},
        // PabloDraw: CSI 1;R;G;B t for the foreground, 0;R;G;B t for the background.
        {"PabloDrawColours",
         bytesOf("\x1b[1;255;0;0tA\x1b[0;0;0;170tB"),
         {{1, 1, 'A', 0x04}, {1, 2, 'B', 0x14}},
         80,
         1,
         false,
         false},
        {"IndexedColours",
         bytesOf("\x1b[38;5;196mA\x1b[38;5;9;48;5;4mB"),
         {{1, 1, 'A', 0x04}, {1, 2, 'B', 0x1C}},
         80,
         1,
         false,
         false},
        {"DirectColours",
         bytesOf("\x1b[38;2;0;0;255;48;2;170;85;0mA"),
         {{1, 1, 'A', 0x61}},
         80,
         1,
         false,
         false},
        // A bright background asks for iCE colours where nothing blinks.
        {"DirectBrightBackgroundWithoutIce",
         bytesOf("\x1b[48;2;255;255;255mA"),
         {{1, 1, 'A', 0xF7}},
         80,
         1,
         true,
         false},
        // Strings for the terminal and sequences ANSI.SYS does not know are
        // passed over whole.
        {"HyperlinkEndedByBell",
         bytesOf("A\x1b]8;;http://example.org/\x07"
                 "B"),
         {{1, 1, 'A', kGrey}, {1, 2, 'B', kGrey}, {1, 3, ' ', kGrey}}},
        {"PaletteSettingEndedByStringTerminator",
         bytesOf("A\x1b]4;1;rgb:ff/00/00\x1b\\B"),
         {{1, 1, 'A', kGrey}, {1, 2, 'B', kGrey}, {1, 3, ' ', kGrey}}},
        {"DeviceControlString",
         bytesOf("A\x1bPq#0;2;0;0;0#0~~\x1b\\B"),
         {{1, 1, 'A', kGrey}, {1, 2, 'B', kGrey}, {1, 3, ' ', kGrey}}},
        {"ApplicationProgramAndPrivacyStrings",
         bytesOf("A\x1b_app\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\B"),
         {{1, 1, 'A', kGrey}, {1, 2, 'B', kGrey}, {1, 3, ' ', kGrey}}},
        {"StringNeverEnded", bytesOf("A\x1b]0;title"), {{1, 1, 'A', kGrey}, {1, 2, ' ', kGrey}}},
        // SyncTERM's font selection has an intermediate byte: not cursor back.
        {"FontSelectionIsNotCursorBack",
         bytesOf("AB\x1b[0;40 DC"),
         {{1, 1, 'A', kGrey}, {1, 2, 'B', kGrey}, {1, 3, 'C', kGrey}}},
        // ANSI.SYS rang the bell and moved back for a backspace.
        {"BellIsNotDrawn",
         bytesOf("A\x07"
                 "B"),
         {{1, 1, 'A', kGrey}, {1, 2, 'B', kGrey}}},
        {"BackspaceMovesBack",
         bytesOf("AB\x08"
                 "C"),
         {{1, 1, 'A', kGrey}, {1, 2, 'C', kGrey}, {1, 3, ' ', kGrey}}},
        {"BackspaceStopsAtTheLeftEdge",
         bytesOf("\x08\x08"
                 "A"),
         {{1, 1, 'A', kGrey}}},
        // Erasing the display leaves the picture as tall as what follows.
        {"EraseDisplayForgetsTheRowsAbove",
         bytesOf("one\r\ntwo\r\nthree\r\nfour\x1b[2JA\r\nB"),
         {{1, 1, 'A', kGrey}, {1, 2, ' ', kGrey}, {2, 1, 'B', kGrey}, {2, 2, ' ', kGrey}},
         80,
         2},
        {"SauceHeightPastWhatTheFileMayDraw",
         withSauce(bytesOf("A"), {.width = 4096, .lines = 65535}),
         {{1, 1, 'A', kGrey}},
         4096,
         256,
         false,
         true},
        {"SauceWidthPastTheWidest",
         withSauce(bytesOf("A"), {.width = 5000, .lines = 1}),
         {{1, 1, 'A', kGrey}},
         4096,
         1,
         false,
         true},
    };
}

// The colour codes one at a time and together, each case a sequence and the
// attributes of the two cells drawn after its parts; without iCE colours
// unless the file asks for them.
struct SgrCase {
    const char* name;
    // Both strings are whole escape sequences, and the second acts on what the first left set, so
    // a case can test what a code keeps as well as what it changes.
    std::string first;   // the codes before cell 1
    std::string second;  // the codes between cell 1 and cell 2
    std::uint8_t firstAttribute;
    std::uint8_t secondAttribute;
    // What the picture must report after both cells, since the setting belongs to the picture and
    // not to a cell.
    bool iceColours = false;
    bool warns = false;

    friend void PrintTo(const SgrCase& sgr, std::ostream* out) { *out << sgr.name; }
};

// The names become test names, which googletest wants unique within a suite. The test also looks
// at one of them: a name that starts with IceFromSauce gets a SAUCE record with the iCE flag.
std::vector<SgrCase> sgrCases() {
    // Bold is kept apart from the colour: after 1;37 a 30 still gives 0x08, but after 97 it gives
    // 0x00, and 22 does not dim a 92. The same byte can come about in two ways: 5;44 blinks on
    // blue and 104 is a bright blue background, both 0x97, so iceColours has to tell them apart.
    // In ResetEndsEverything, 33 with bold is 0x0E on background 1; reversed, the foreground is 1
    // and the background 0x0E, whose low three bits give 0x60 and whose brightness shares 0x80
    // with the blink: 0xE1.
    return {
        {"BoldThenNormal", "\x1b[1;31m", "\x1b[22m", 0x0C, 0x04},
        {"DarkColoursKeepBold", "\x1b[1;37m", "\x1b[30m", 0x0F, 0x08},
        {"DarkColoursAfterBrightCodes", "\x1b[97m", "\x1b[30m", 0x0F, 0x00},
        {"EveryDarkForeground", "\x1b[32m", "\x1b[36m", 0x02, 0x03},
        {"EveryBrightForeground", "\x1b[91m", "\x1b[95m", 0x0C, 0x0D},
        {"NormalIntensityLeavesBrightCodes", "\x1b[1;92m", "\x1b[22m", 0x0A, 0x0A},
        {"DefaultForegroundAfterBright", "\x1b[91m", "\x1b[39m", 0x0C, 0x07},
        {"DarkBackgrounds", "\x1b[41m", "\x1b[47m", 0x47, 0x77},
        {"BrightBackgroundsAreIceNotBlink", "\x1b[104m", "\x1b[107m", 0x97, 0xF7, true},
        {"DarkBackgroundAfterBright", "\x1b[100m", "\x1b[40m", 0x87, 0x07, true},
        {"DefaultBackgroundAfterBright", "\x1b[101m", "\x1b[49m", 0xC7, 0x07, true},
        {"BlinkAndBlinkOff", "\x1b[5m", "\x1b[25m", 0x87, 0x07},
        {"BlinkOffLeavesBrightBackgrounds", "\x1b[103m", "\x1b[25m", 0xE7, 0xE7, true},
        // Bit 7 cannot be both: the blink stays, the bright background turns dark.
        {"BlinkBesideBrightBackground", "\x1b[5;44m", "\x1b[0;101m", 0x97, 0x47, false, true},
        // Reverse: blue on yellow, whose brightness goes to bit 7 with the blink.
        {"ResetEndsEverything", "\x1b[1;5;7;33;44m", "\x1b[0m", 0xE1, 0x07},
        {"ResetByAnEmptySequence", "\x1b[1;33;104m", "\x1b[m", 0x9E, 0x07, true},
        {"AllInOneSequence", "\x1b[0;1;5;33;44m", "\x1b[0;94;40m", 0x9E, 0x09},
        {"ReverseSwapsBrightness", "\x1b[1;34;7m", "\x1b[27m", 0x90, 0x09, true},
        {"IceFromSauceTurnsBlinkBright", "\x1b[5;44m", "\x1b[25;103m", 0x97, 0xE7, true},
    };
}

class SgrTest : public testing::TestWithParam<SgrCase> {};

TEST_P(SgrTest, ColoursTheCellsAsTheCodesSay) {
    const SgrCase& sgr = GetParam();
    // A and B land in columns 1 and 2 of the first row, so each shows the state its codes left.
    const Bytes text = bytesOf(sgr.first + "A" + sgr.second + "B");
    // The last case gives iCE colours by SAUCE, before any code asks.
    const bool sauceIce = std::string_view(sgr.name).starts_with("IceFromSauce");
    const ReadResult result =
        readAnsi(sauceIce ? withSauce(text, {.lines = 1, .flags = 0x01}) : text);
    // Stops the test when the reader refused the file, as std::get would throw on the other
    // alternative.
    ASSERT_TRUE(std::holds_alternative<PictureReading>(result));
    const PictureReading& reading = std::get<PictureReading>(result);
    // Picture cells count from 0, unlike the rows and columns the cases name.
    EXPECT_EQ(reading.picture.cell(0, 0).attribute, sgr.firstAttribute);
    EXPECT_EQ(reading.picture.cell(0, 1).attribute, sgr.secondAttribute);
    EXPECT_EQ(reading.picture.iceColours, sgr.iceColours);
    // Checked in both directions: a warning where none is expected fails as well.
    EXPECT_EQ(!reading.warnings.empty(), sgr.warns);
}

INSTANTIATE_TEST_SUITE_P(Codes, SgrTest, testing::ValuesIn(sgrCases()), console::caseName);

class AnsiReaderTest : public testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiReaderTest, DrawsTheCells) {
    const AnsiCase& ansi = GetParam();
    const ReadResult result = readAnsi(ansi.file);
    ASSERT_TRUE(std::holds_alternative<PictureReading>(result));
    const PictureReading& reading = std::get<PictureReading>(result);
    const Picture& picture = reading.picture;
    EXPECT_EQ(picture.width, ansi.width);
    EXPECT_EQ(picture.height, ansi.height);
    EXPECT_EQ(picture.iceColours, ansi.iceColours);
    EXPECT_EQ(!reading.warnings.empty(), ansi.warns);
    for (const ExpectedCell& expected : ansi.cells) {
        // The height check above lets the test go on, so this keeps a picture that came out too
        // short from being read past its last row.
        ASSERT_LE(expected.row, picture.height);
        // The cases count from 1 and the picture from 0.
        const ScreenCell cell = picture.cell(expected.row - 1, expected.column - 1);
        EXPECT_EQ(cell.character, expected.character)
            << "row " << expected.row << ", column " << expected.column;
        EXPECT_EQ(cell.attribute, expected.attribute)
            << "row " << expected.row << ", column " << expected.column;
    }
}

INSTANTIATE_TEST_SUITE_P(HandMade, AnsiReaderTest, testing::ValuesIn(ansiCases()),
                         console::caseName);

// Colours beyond the PC's 16 are kept exactly beside the nearest PC colour,
// for whatever can show them.
struct ExactCase {
    std::string name;
    Bytes file;
    // Each entry is a foreground and a background. kPaletteColour marks the one of the two that is
    // a plain PC colour, and {} a cell where both are.
    std::vector<ExactColours> cells;  // of row 1 from column 1; empty: none kept
};

class AnsiExactColourTest : public testing::TestWithParam<ExactCase> {};

TEST_P(AnsiExactColourTest, KeepsTheColoursTheFileGave) {
    const ReadResult result = readAnsi(GetParam().file);
    ASSERT_TRUE(std::holds_alternative<PictureReading>(result));
    const Picture& picture = std::get<PictureReading>(result).picture;
    // A picture with no colour beyond the PC's keeps no list at all, rather than a list of empty
    // entries.
    if (GetParam().cells.empty()) {
        EXPECT_TRUE(picture.exactColours.empty());
        return;
    }
    // When there is a list it has one entry for each cell, in the order of the cells, so the first
    // entries are row 1 and can be indexed by column.
    ASSERT_EQ(picture.exactColours.size(), picture.cells.size());
    for (std::size_t column = 0; column < GetParam().cells.size(); ++column) {
        EXPECT_EQ(picture.exactColours[column], GetParam().cells[column]) << "column " << column;
    }
}

// Written as 0xRRGGBB: 255;128;0 in a sequence is 0xFF8000.
constexpr ExactColour kOrange = 0xFF8000;
constexpr ExactColour kNavy = 0x000080;

// Index 208 lies in the 6 x 6 x 6 colour cube: 208 - 16 = 192 = 5 * 36 + 2 * 6 + 0, whose levels
// are FF, 87 and 00. Index 3 is one of the first 16, so nothing is kept for it. In Direct, 39
// drops the orange but leaves the navy background until the reset. In Reversed, the colour given
// as foreground comes out as the background, although the 7 came first. In ErasedInTheBackground,
// the erase fills column 2 with navy though nothing was written there.
INSTANTIATE_TEST_SUITE_P(
    HandMade, AnsiExactColourTest,
    testing::Values(
        ExactCase{"Direct",
                  bytesOf("\x1b[38;2;255;128;0;48;2;0;0;128mAB\x1b[39mC\x1b[0mD"),
                  {{kOrange, kNavy}, {kOrange, kNavy}, {kPaletteColour, kNavy}, {}}},
        ExactCase{
            "Indexed", bytesOf("\x1b[38;5;208mA\x1b[38;5;3mB"), {{0xFF8700, kPaletteColour}, {}}},
        ExactCase{"PabloDraw", bytesOf("\x1b[1;255;128;0tA"), {{kOrange, kPaletteColour}}},
        ExactCase{"Reversed", bytesOf("\x1b[7;38;2;255;128;0mA"), {{kPaletteColour, kOrange}}},
        ExactCase{"ErasedInTheBackground",
                  bytesOf("\x1b[48;2;0;0;128mA\x1b[2K"),
                  {{kPaletteColour, kNavy}, {kPaletteColour, kNavy}}},
        ExactCase{"APcColourByItsRgb", bytesOf("\x1b[38;2;170;0;0mA"), {}},
        ExactCase{"PcColoursOnly", bytesOf("\x1b[1;31mA"), {}}),
    console::caseName);

TEST(AnsiReaderTest, ThePictureKeepsItsRecord) {
    // Flag 0x04 is the SAUCE letter spacing for nine pixels. Designated initialisers have to
    // follow the order of the members, so flags comes before title.
    const ReadResult result = readAnsi(
        withSauce(bytesOf("A"), {.flags = 0x04, .title = "Moonrise", .fontName = "IBM VGA50"}));
    const Picture picture = pictureFrom(result);
    // pictureFrom returns an empty picture after reporting a failure, so this stops the test
    // before the record is read.
    ASSERT_TRUE(picture.sauce.has_value());
    EXPECT_EQ(picture.sauce->title, "Moonrise");
    EXPECT_EQ(picture.sauce->fontName, "IBM VGA50");
    EXPECT_EQ(picture.sauce->letterSpacing, LetterSpacing::ninePixels);
}

TEST(AnsiReaderTest, AMoveFarBelowTheEdgeIsRefusedNotDrawn) {
    Bytes file;
    // The moves ask for 40 * 65535 = 2621400 rows in all, more than one parameter of that size
    // could.
    for (int move = 0; move < 40; ++move) {
        const Bytes down = bytesOf("\x1b[65535B");
        file.insert(file.end(), down.begin(), down.end());
    }
    // The character asks for a cell down there. The reader must give a failure, not a picture with
    // the x pulled back to some nearer row.
    file.push_back('x');
    EXPECT_TRUE(std::holds_alternative<FormatFailure>(readAnsi(file)));
}

// A few bytes may not claim a canvas of millions of cells, nor make the
// reader erase one again and again.
TEST(AnsiReaderTest, AFarCellOnAWideCanvasIsRefusedNotMade) {
    // A cell 4000 rows down on a canvas 4096 wide would need 4001 * 4096 cells, over 16 million,
    // from a few bytes of text. A SAUCE height that is merely claimed is cut down with a warning,
    // as in SauceHeightPastWhatTheFileMayDraw; a cell really drawn too far out fails the file.
    const ReadResult result =
        readAnsi(withSauce(bytesOf("\x1b[4000Bx"), {.width = 4096, .lines = 4096}));
    ASSERT_TRUE(std::holds_alternative<FormatFailure>(result));
    // Looks for a part of the message, so the words around it may change.
    EXPECT_NE(std::get<FormatFailure>(result).reason.find("more than a file of this size may draw"),
              std::string::npos);
}

TEST(AnsiReaderTest, ErasingPastTheLimitIsRefused) {
    // Puts the cursor in the last corner of a canvas of 255 * 4096 = 1044480 cells, so that each
    // erase from the start up to the cursor covers about all of it.
    Bytes file = bytesOf("\x1b[255;4096Hx");
    // The limit of 134217728 cells is passed at about the 129th erase, so 200 are enough. A much
    // smaller canvas or count would stay below it and the file would be read.
    for (int erase = 0; erase < 200; ++erase) {
        const Bytes above = bytesOf("\x1b[1J");
        file.insert(file.end(), above.begin(), above.end());
    }
    const ReadResult result = readAnsi(withSauce(file, {.width = 4096, .lines = 255}));
    ASSERT_TRUE(std::holds_alternative<FormatFailure>(result));
    // The message is compared whole, so a change of the limit has to be made here too.
    EXPECT_EQ(std::get<FormatFailure>(result).reason,
              "its erases cover more than 134217728 cells in all");
}

}  // namespace
}  // namespace morrowg1::picture
