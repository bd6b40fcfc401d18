// The tool itself, run as a person runs it: what it writes, what it says,
// its exit status, and that a failure leaves no file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/interfaces/FileDescriptor.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/tools/picture/PictureSamples.h"
#include "tests/tools/picture/ToolRun.h"

namespace morrowg1::picture {
namespace {

namespace fs = std::filesystem;
using console::fileText;
using console::namesIn;
using namespace std::string_literals;

// Both paths are compiled in by the build, so the tests run the tool of that build and read its
// pictures, wherever the tests are started from.
const fs::path kTool = MORROWG1_PICTURE_TOOL;
const fs::path kBuildDirectory = MORROWG1_BUILD_DIR;

// Status 1 is for a command that was understood but could not be done, such as a missing file, and
// also for check on a file that is not a screen image.
constexpr int kFailure = 1;
// Status 2 is for a command line that is wrong in itself: an unknown subcommand, option or format,
// or the wrong number of files.
constexpr int kUsage = 2;

// A full-page screen image, as the program's own pictures are.
std::string screenImage() {
    // Read from the build folder at each call, so zor1.bin must have been built before these tests
    // run, and before their cases are listed. It has 4007 bytes: a header of 7 and 80 x 25 cells
    // of 2 bytes.
    return fileText(kBuildDirectory / "zor1.bin");
}

// A command that must fail, with the folder it runs in. The files and folders are set up before
// the names in the folder are noted, so they do not count as left behind.
struct ErrorCase {
    const char* name;
    std::map<std::string, std::string> files;  // written into the folder first
    std::vector<std::string> folders;          // made in the folder first
    std::vector<std::string> arguments;
    int status;
    std::string errorLine;  // the one line on standard error, or its start

    friend void PrintTo(const ErrorCase& error, std::ostream* out) { *out << error.name; }
};

std::vector<ErrorCase> errorCases() {
    // A good picture for the cases whose error lies elsewhere, in the output, the format name or
    // the terminal, so that reading the input cannot be what fails.
    const std::string ansi = "\x1b[1;33mA";
    // Text taken from the command line or a file is printed with its control bytes spelled out, as
    // \x0A for a line end; otherwise a file name could split the message in two or send codes to
    // the terminal. The quoted source line is also cut after 24 characters. In ShortScreenImage
    // the s suffix keeps the zero byte: a plain literal would end there and give 1 byte, not 3.
    // The broken and missing files given to show get their own message, not the one about the
    // terminal, so the file is read first.
    return {
        {"MissingInput",
         {},
         {},
         {"convert", "missing.ans", "out.bin"},
         kFailure,
         "morrowg1-picture: missing.ans: cannot read: No such file or directory"},
        {"InputIsAFolder",
         {},
         {"folder.ans"},
         {"convert", "folder.ans", "out.bin"},
         kFailure,
         "morrowg1-picture: folder.ans: cannot read: it is a directory"},
        {"BrokenXBin",
         {{"bad.xb", "XBIN\x1a\x02"}},
         {},
         {"convert", "bad.xb", "out.bin"},
         kFailure,
         "morrowg1-picture: bad.xb: not a picture in the xb format: no XBin header"},
        {"BrokenSource",
         {{"bad.art", "not a source\n"}},
         {},
         {"convert", "bad.art", "out.bin"},
         kFailure,
         "morrowg1-picture: bad.art: not a picture in the source format: line 1"},
        {"SourceWithEscapeCodes",
         {{"bad.art", "morrowg1-art 1\n\x1b[2J\x1b[31mglyphs\r and a long tail after them\n"}},
         {},
         {"convert", "bad.art", "out.bin"},
         kFailure,
         "morrowg1-picture: bad.art: not a picture in the source format: line 2: expected the "
         "block name 'glyphs', found '\\x1B[2J\\x1B[31mglyphs\\x0D and a l...'"},
        {"NameWithALineEnd",
         {},
         {},
         {"convert", "new\nline.ans", "out.bin"},
         kFailure,
         "morrowg1-picture: new\\x0Aline.ans: cannot read: No such file or directory"},
        {"ShortScreenImage",
         {{"short.img", "\xfd\x00\xb8"s}},
         {},
         {"convert", "--from", "image", "short.img", "out.ans"},
         kFailure,
         "morrowg1-picture: short.img: not a picture in the image format: the file has 3 bytes"},
        {"ImageCutShort",
         {{"cut.img", screenImage().substr(0, 1007)}},
         {},
         {"convert", "--from=image", "cut.img", "out.ans"},
         kFailure,
         "morrowg1-picture: cut.img: not a picture in the image format: the header gives 4000 data "
         "bytes"},
        {"EmptyRawDump",
         {{"empty.bin", ""}},
         {},
         {"convert", "empty.bin", "out.ans"},
         kFailure,
         "morrowg1-picture: empty.bin: not a picture in the bin format: the file holds no cells"},
        {"InputNameTellsNoFormat",
         {{"picture.txt", ansi}},
         {},
         {"convert", "picture.txt", "out.bin"},
         kFailure,
         "morrowg1-picture: picture.txt: the name does not tell its format; give it with --from"},
        {"OutputNameTellsNoFormat",
         {{"picture.ans", ansi}},
         {},
         {"convert", "picture.ans", "out.txt"},
         kFailure,
         "morrowg1-picture: out.txt: the name does not tell its format; give it with --to"},
        {"OutputFolderMissing",
         {{"picture.ans", ansi}},
         {},
         {"convert", "picture.ans", "nowhere/out.bin"},
         kFailure,
         "morrowg1-picture: nowhere/out.bin: cannot write: No such file or directory"},
        {"OutputIsAFolder",
         {{"picture.ans", ansi}},
         {"out.bin"},
         {"convert", "picture.ans", "out.bin"},
         kFailure,
         "morrowg1-picture: out.bin: cannot write: Is a directory"},
        {"CheckMissing",
         {},
         {},
         {"check", "zor9.bin"},
         kFailure,
         "morrowg1-picture: zor9.bin: cannot read: No such file or directory"},
        {"ShowMissing",
         {},
         {},
         {"show", "zor9.bin"},
         kFailure,
         "morrowg1-picture: zor9.bin: cannot read: No such file or directory"},
        {"UnknownFormat",
         {{"picture.ans", ansi}},
         {},
         {"convert", "--to", "gif", "picture.ans", "out.gif"},
         kUsage,
         "morrowg1-picture: unknown format gif; the formats are image, source, ans, bin, xb"},
        {"UnknownFormatToShow",
         {{"picture.ans", ansi}},
         {},
         {"show", "--from=gif", "picture.ans"},
         kUsage,
         "morrowg1-picture: unknown format gif; the formats are image, source, ans, bin, xb"},
        {"ShowWithoutATerminal",
         {{"zor1.bin", screenImage()}},
         {},
         {"show", "zor1.bin"},
         kFailure,
         "morrowg1-picture: zor1.bin: cannot show it: standard output is not a terminal"},
        {"ShowABrokenFile",
         {{"bad.xb", "XBIN"}},
         {},
         {"show", "bad.xb"},
         kFailure,
         "morrowg1-picture: bad.xb: not a picture in the xb format: no XBin header"},
        {"UnknownSubcommand",
         {},
         {},
         {"draw", "x.ans"},
         kUsage,
         "morrowg1-picture: unknown subcommand draw (see morrowg1-picture --help)"},
        {"HelpOnAnUnknownSubcommand",
         {},
         {},
         {"help", "draw"},
         kUsage,
         "morrowg1-picture: there is no subcommand draw (see morrowg1-picture --help)"},
        {"VersionWithMore",
         {},
         {},
         {"--version", "zor1.bin"},
         kUsage,
         "morrowg1-picture: --version takes nothing after it (see morrowg1-picture --help)"},
        {"OneFileForConvert",
         {},
         {},
         {"convert", "x.ans"},
         kUsage,
         "morrowg1-picture: convert takes two files, IN and OUT, not 1 (see morrowg1-picture "
         "convert --help)"},
        {"UnknownOption",
         {},
         {},
         {"convert", "--fast", "a.ans", "b.bin"},
         kUsage,
         "morrowg1-picture: convert has no option --fast (see morrowg1-picture convert --help)"},
        {"OptionWithoutValue",
         {},
         {},
         {"convert", "a.ans", "b.bin", "--to"},
         kUsage,
         "morrowg1-picture: --to needs a format name (see morrowg1-picture convert --help)"},
        {"ShowTakesNoTo",
         {},
         {},
         {"show", "--to", "ans", "a.ans"},
         kUsage,
         "morrowg1-picture: show has no option --to (see morrowg1-picture show --help)"},
    };
}

class ToolErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ToolErrorTest, OneLineNamingTheFileAFailureStatusAndNothingLeftBehind) {
    const ErrorCase& error = GetParam();
    const console::TemporaryDirectory folder;
    for (const auto& [name, contents] : error.files) {
        console::writeFile(folder.path() / name, contents);
    }
    for (const std::string& name : error.folders) {
        fs::create_directory(folder.path() / name);
    }
    // Taken after the set-up and before the run, so that the comparison below finds what the tool
    // itself added or removed.
    const std::vector<std::string> before = namesIn(folder.path());

    const ToolOutcome outcome = runTool(kTool, folder.path(), error.arguments);

    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, error.status);
    // Without a line end, find gives npos and the whole text becomes the first line. The check
    // against firstLine plus a line end then fails, as it does when a second line follows, so the
    // two together hold the message to exactly one ended line.
    const std::string firstLine = outcome.standardError.substr(0, outcome.standardError.find('\n'));
    EXPECT_EQ(firstLine.substr(0, error.errorLine.size()), error.errorLine)
        << outcome.standardError;
    EXPECT_EQ(outcome.standardError, firstLine + "\n");
    EXPECT_EQ(outcome.standardOutput, "");
    // Compares names, not contents; that an existing output keeps its bytes is the matter of
    // AFailedConversionKeepsTheEarlierFile.
    EXPECT_EQ(namesIn(folder.path()), before);
    // Looks inside the folders as well: in OutputIsAFolder a file could have been written into
    // out.bin while the names around it stayed the same.
    for (const std::string& name : error.folders) {
        EXPECT_TRUE(fs::is_empty(folder.path() / name)) << name;
    }
}

// The list is built when GoogleTest registers the cases, before the first test body runs, so
// screenImage is read that early too.
INSTANTIATE_TEST_SUITE_P(BrokenInput, ToolErrorTest, testing::ValuesIn(errorCases()),
                         console::caseName);

// The output name already holds a good picture when the input turns out to be broken. It must keep
// its bytes, so the tool may not empty or replace the output before the input has been read and
// understood.
TEST(ToolTest, AFailedConversionKeepsTheEarlierFile) {
    const console::TemporaryDirectory folder;
    console::writeFile(folder.path() / "bad.xb", std::string("XBIN"));
    console::writeFile(folder.path() / "zor1.bin", screenImage());
    const ToolOutcome outcome = runTool(kTool, folder.path(), {"convert", "bad.xb", "zor1.bin"});
    EXPECT_EQ(outcome.status, kFailure);
    EXPECT_EQ(fileText(folder.path() / "zor1.bin"), screenImage());
}

TEST(ToolTest, TheProgramsPicturesComeBackExactlyThroughEveryFormat) {
    const console::TemporaryDirectory folder;
    console::writeFile(folder.path() / "zor1.bin", screenImage());
    // Run in this order, since the steps come in pairs: the first writes a file in another format,
    // the second makes a screen image from it. An output named .bin becomes a screen image unless
    // --to bin asks for the raw cells. Reading dump.bin back without --from shows that a .bin
    // input is told apart by its content.
    const std::vector<std::vector<std::string>> steps = {
        {"convert", "zor1.bin", "zor1.art"},
        {"convert", "zor1.art", "from-source.bin"},
        {"convert", "zor1.bin", "zor1.xb"},
        {"convert", "zor1.xb", "from-xbin.bin"},
        {"convert", "zor1.bin", "zor1.ans"},
        {"convert", "zor1.ans", "from-ansi.bin"},
        {"convert", "--to", "bin", "zor1.bin", "dump.bin"},
        {"convert", "dump.bin", "from-dump.bin"},
    };
    // An empty standard error matters as much as the status: a loss would be reported as a warning
    // with status 0. The last two words of a step are its input and output, so size() - 2 names
    // the input.
    for (const auto& step : steps) {
        const ToolOutcome outcome = runTool(kTool, folder.path(), step);
        EXPECT_EQ(outcome.status, 0) << step[step.size() - 2] << ": " << outcome.standardError;
        EXPECT_EQ(outcome.standardError, "");
    }
    // The cells alone, 80 x 25 x 2 = 4000 bytes, without the 7 of the header; this proves that
    // --to bin was followed and the last pair did not just copy a screen image.
    EXPECT_EQ(fileText(folder.path() / "dump.bin").size(), 4000u);
    for (const char* name :
         {"from-source.bin", "from-xbin.bin", "from-ansi.bin", "from-dump.bin"}) {
        // Compared inside EXPECT_TRUE, so that a difference prints the file's name and not two
        // blocks of 4007 binary bytes.
        EXPECT_TRUE(fileText(folder.path() / name) == screenImage()) << name;
    }
}

// The scene's names for ANSI text need no --from.
TEST(ToolTest, TheScenesNamesForAnsiTextAreReadAsAnsi) {
    const console::TemporaryDirectory folder;
    const std::string ansi = "\x1b[1;33mRELEASE\r\n\x1b[0;44m notes ";
    console::writeFile(folder.path() / "art.ans", ansi);
    // The conversion from the .ans name is the measure for the others, so the test stops if it
    // fails.
    ASSERT_EQ(runTool(kTool, folder.path(), {"convert", "art.ans", "art.bin"}).status, 0);
    // The same bytes go in under each name, so an output that differs from art.bin means that the
    // name changed how they were read. LOGO.ASC beside logo.asc checks that the case of the
    // letters does not matter. As a std::string, name can be joined with ".bin", which gives
    // outputs such as release.nfo.bin.
    for (const std::string name : {"FILE_ID.DIZ", "release.nfo", "logo.asc", "LOGO.ASC"}) {
        console::writeFile(folder.path() / name, ansi);
        const ToolOutcome outcome = runTool(kTool, folder.path(), {"convert", name, name + ".bin"});
        EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.standardError;
        EXPECT_TRUE(fileText(folder.path() / (name + ".bin")) ==
                    fileText(folder.path() / "art.bin"))
            << name;
    }
}

// Outputs that are not plain files: the bytes reach what the name stands for,
// and the name stays what it was.
TEST(ToolTest, ThroughASymbolicLinkTheFileItNamesIsReplaced) {
    const console::TemporaryDirectory folder;
    console::writeFile(folder.path() / "zor1.bin", screenImage());
    fs::create_directory(folder.path() / "pictures");
    console::writeFile(folder.path() / "pictures" / "old.ans", std::string("old"));
    // The link's text is relative and counts from the folder the link is in, so it leads to
    // pictures/old.ans there, whatever folder the test itself runs in.
    fs::create_symlink("pictures/old.ans", folder.path() / "link.ans");
    const ToolOutcome outcome = runTool(kTool, folder.path(), {"convert", "zor1.bin", "link.ans"});
    ASSERT_EQ(outcome.status, 0) << outcome.standardError;
    // Writing a new file and renaming it over link.ans would give the right bytes too, but would
    // put a plain file in the link's place.
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.ans"));
    // The same conversion to a plain name gives the bytes that must have arrived behind the link.
    ASSERT_EQ(runTool(kTool, folder.path(), {"convert", "zor1.bin", "plain.ans"}).status, 0);
    EXPECT_TRUE(fileText(folder.path() / "pictures" / "old.ans") ==
                fileText(folder.path() / "plain.ans"));
    // The old file's folder must hold that one name: a temporary file made beside the target may
    // not stay there.
    EXPECT_EQ(namesIn(folder.path() / "pictures"), std::vector<std::string>{"old.ans"});
}

TEST(ToolTest, AFifoIsWrittenIntoRatherThanReplaced) {
    const console::TemporaryDirectory folder;
    console::writeFile(folder.path() / "zor1.bin", screenImage());
    const fs::path fifo = folder.path() / "pipe.bin";
    // A fifo in the folder, readable and writable by its owner, which the tool must open by name
    // like an ordinary output.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Open for reading first, so that the tool's open for writing finds a
    // reader; 4007 bytes fit in the pipe without one reading along.
    const console::FileDescriptor reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    // Without a reader the tool's open could wait for ever, so the test stops here rather than
    // start it.
    ASSERT_TRUE(reader.isOpen());
    const ToolOutcome outcome = runTool(kTool, folder.path(), {"convert", "zor1.bin", "pipe.bin"});
    ASSERT_EQ(outcome.status, 0) << outcome.standardError;
    // Roomier than the 4007 bytes expected, so that surplus bytes would show up in the comparison
    // as well.
    std::string received(8192, '\0');
    // The tool has finished by now and its bytes wait in the pipe, so one read collects them. Had
    // nothing been written, the read would return 0 at once, as no writer is left.
    const ssize_t count = ::read(reader.get(), received.data(), received.size());
    // Must come before the resize: a failed read gives -1, which as a std::size_t would be an
    // enormous length.
    ASSERT_GE(count, 0);
    // Cuts off the zero bytes the buffer was filled with, which would otherwise make the
    // comparison fail.
    received.resize(static_cast<std::size_t>(count));
    EXPECT_TRUE(received == screenImage());
    // A rename over the name would have left a plain file here; the list of names after it shows
    // that no helper file stayed either.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"pipe.bin", "zor1.bin"}));
}

TEST(ToolTest, StandardOutputByItsDeviceName) {
    const console::TemporaryDirectory folder;
    console::writeFile(folder.path() / "zor1.bin", screenImage());
    // The device's name has no ending that tells a format, so --to is needed. The output must
    // equal what the same conversion writes to a file, which also proves that no message is mixed
    // into the picture's bytes.
    const ToolOutcome outcome =
        runTool(kTool, folder.path(), {"convert", "--to", "ans", "zor1.bin", "/dev/stdout"});
    ASSERT_EQ(outcome.status, 0) << outcome.standardError;
    ASSERT_EQ(runTool(kTool, folder.path(), {"convert", "zor1.bin", "zor1.ans"}).status, 0);
    EXPECT_TRUE(outcome.standardOutput == fileText(folder.path() / "zor1.ans"));
}

// An ANSI picture that can be converted, but not without a loss or a gap that the tool has to
// mention.
struct WarningCase {
    const char* name;
    Bytes file;
    // The text after the output's name and "warning: "; the test puts that beginning in front.
    std::string warning;

    friend void PrintTo(const WarningCase& warningCase, std::ostream* out) {
        *out << warningCase.name;
    }
};

class ToolWarningTest : public testing::TestWithParam<WarningCase> {};

TEST_P(ToolWarningTest, TheImageIsWrittenAndTheWarningNamesIt) {
    const console::TemporaryDirectory folder;
    console::writeFile(folder.path() / "picture.ans", GetParam().file);
    const ToolOutcome outcome =
        runTool(kTool, folder.path(), {"convert", "picture.ans", "picture.bin"});
    // A warning is no failure: the status stays 0 and the image is written.
    EXPECT_EQ(outcome.status, 0);
    // Searched for rather than compared whole, since one picture may earn more than one warning.
    EXPECT_NE(
        outcome.standardError.find("morrowg1-picture: picture.bin: warning: " + GetParam().warning),
        std::string::npos)
        << outcome.standardError;
    // The size is the same whatever the picture's: 7 header bytes and a full page of 4000, with
    // rows and columns cut off or left blank to fit.
    EXPECT_EQ(fileText(folder.path() / "picture.bin").size(), 4007u);
}

// In Wider the SAUCE record gives the size, 100 x 30, though the text is a single row of 100
// letters. Smaller has no record, so its width is taken as 80 and its height as the one row it
// fills. In Ice the record's flag turns the blink code 5 on a red background into a bright red
// background, which the page can only hold as the dark red.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ToolWarningTest,
    testing::Values(
        WarningCase{"Wider", withSauce(Bytes(100, 'w'), {.width = 100, .lines = 30}),
                    "the picture is 100 x 30; only its first 80 columns and 25 rows are kept"},
        WarningCase{"Smaller", bytesOf("small"),
                    "the picture is 80 x 1; the rest of the page is blank"},
        WarningCase{"Ice", withSauce(bytesOf("\x1b[5;41mA"), {.lines = 25, .flags = 1}),
                    "bright backgrounds (iCE colours) became their dark colours, as the PC shows "
                    "them with blink on"}),
    console::caseName);

TEST(ToolTest, AMissingPartOfTheInputIsWarnedOfOnTheInputsName) {
    const console::TemporaryDirectory folder;
    // Fewer bytes than the 160 that a row of 80 cells takes, so the rest of the row has to be
    // filled in. The ending .dat names no format, which is why the command says --from bin.
    console::writeFile(folder.path() / "cut.dat", std::string("A\x07B"));
    const ToolOutcome outcome =
        runTool(kTool, folder.path(), {"convert", "--from", "bin", "cut.dat", "cut.xb"});
    EXPECT_EQ(outcome.status, 0);
    // The whole text is compared, so this is the only warning. It carries the input's name, as the
    // gap is in what was read, and the xb output takes the picture of one row without the remark
    // about a blank rest that a screen image would bring.
    EXPECT_EQ(outcome.standardError,
              "morrowg1-picture: cut.dat: warning: the last row is not whole; the rest of it is "
              "blank\n");
}

TEST(ToolTest, WhatTheOutputCannotHoldIsWarnedOfOnTheOutputsName) {
    const console::TemporaryDirectory folder;
    // An exact colour, red 1, green 2, blue 250, which is none of the PC's 16. The input is in
    // order and the loss comes from the output's format, so the warning carries the name
    // colours.xb.
    console::writeFile(folder.path() / "colours.ans", std::string("\x1b[38;2;1;2;250mA"));
    const ToolOutcome outcome =
        runTool(kTool, folder.path(), {"convert", "colours.ans", "colours.xb"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardError,
              "morrowg1-picture: colours.xb: warning: colours beyond the PC's 16 became the "
              "nearest PC colours\n");
}

// check says what the file is, and its verdict, on standard output; the exit
// status is 0 only for a screen image the program loads.
struct CheckCase {
    const char* name;
    // Part of the case and not just a label: its ending helps to tell the format, it stands in
    // front of each line of output, and the suggested command is made from it.
    std::string file;  // its name in the folder
    std::string bytes;
    int status;
    std::string verdict;  // every line, without the file's name in front

    friend void PrintTo(const CheckCase& check, std::ostream* out) { *out << check.name; }
};

std::string cleanImage() {
    // The last two header bytes are the length, low byte first: 0x0FA0 is 4000. The s suffix keeps
    // the zero bytes, at the first of which a plain literal would end. The cells are 0x07
    // throughout, so no attribute has the blink bit, 0x80, set and check finds nothing odd.
    return "\xfd\x00\xb8\x00\x00\xa0\x0f"s + std::string(4000, '\x07');
}

std::vector<CheckCase> checkCases() {
    std::string odd = cleanImage();
    // The marker is the first byte of the file. A wrong one is reported, but the program loads the
    // image all the same, so the status stays 0.
    odd[0] = 0;
    // Offset 8 is the attribute of the first cell: 7 header bytes, then its character at 7. In
    // 0x8F bit 7 is set, which gives the one blinking cell of the verdict.
    odd[8] = static_cast<char>(0x8F);
    // The sizes in the verdict follow from this: 28000 letters at 80 to a row make 350 rows, and 7
    // bytes of colour sequence, the letters and 129 bytes added with the SAUCE record make 28136.
    const Bytes ansi = withSauce(bytesOf("\x1b[1;33m" + std::string(28000, 'A')),
                                 {.flags = 0x01, .title = "Harbour"});
    // The last line of a refusal is a command to copy, so it has to work as it stands. For
    // short.bin the output is short-image.bin, since replacing the ending would name the input
    // itself. For cut.img neither name nor content tells the format, so FORMAT is left to fill in.
    // A name with a space comes in quotes.
    return {
        {"CleanImage", "clean.bin", cleanImage(), 0,
         "a screen image, 4007 bytes\nno SAUCE record\n"
         "a screen image the program loads, nothing odd about it\n"},
        {"OddImage", "odd.bin", odd, 0,
         "a screen image, 4007 bytes\nno SAUCE record\na screen image the program loads, but:\n"
         "the marker is 0x00, not 0xFD\n"
         "1 cell has the blink bit set: they blink in the program\n"},
        {"ShortImage", "short.bin", "\xfd\x00"s, kFailure,
         "a raw screen dump, 2 bytes, a picture of 80 x 1 cells\nno SAUCE record\n"
         "not a screen image: the program would stop with \"Bad file mode\", since it is a short "
         "file: 2 bytes, fewer than the 7-byte header\n"
         "morrowg1-picture convert short.bin short-image.bin makes a screen image of it\n"},
        {"ImageCutShort", "cut.img", cleanImage().substr(0, 2007), kFailure,
         "no format this tool knows by its name or content, 2007 bytes\nno SAUCE record\n"
         "not a screen image: the program would stop with \"Bad file mode\", since it is a short "
         "file: the header gives 4000 data bytes but only 2000 follow\n"
         "morrowg1-picture convert --from FORMAT cut.img cut.bin makes a screen image of it\n"},
        // The digits of its first sequence make a header the program would
        // load: ESC [ 1 ; 3 3 m gives a length of 0x6D33, and 28000 bytes follow.
        {"AnsiArtWithSauce", "harbour.ans", std::string(ansi.begin(), ansi.end()), kFailure,
         "ANSI art, 28136 bytes, a picture of 80 x 350 cells\n"
         "SAUCE record: title \"Harbour\", 80 x 25, iCE colours, font \"IBM VGA\"\n"
         "not a screen image: the program would load its bytes as a header and show the rest as "
         "cells, character and attribute bytes, as they are\n"
         "morrowg1-picture convert harbour.ans harbour.bin makes a screen image of it\n"},
        {"XBinByItsContent", "my picture.dat", "XBIN\x1a\x02\x00\x01\x00\x10\x00"s + "AbCd",
         kFailure,
         "XBin, 15 bytes, a picture of 2 x 1 cells\nno SAUCE record\n"
         "not a screen image: the program would load its bytes as a header and show the rest as "
         "cells, character and attribute bytes, as they are\n"
         "morrowg1-picture convert 'my picture.dat' 'my picture.bin' makes a screen image of it\n"},
    };
}

class ToolCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(ToolCheckTest, SaysWhatTheFileIsOnStandardOutput) {
    const CheckCase& check = GetParam();
    const console::TemporaryDirectory folder;
    console::writeFile(folder.path() / check.file, check.bytes);
    const ToolOutcome outcome = runTool(kTool, folder.path(), {"check", check.file});
    EXPECT_EQ(outcome.status, check.status);
    // Also for a file that is refused with status 1: the verdict is the result asked for, not an
    // error message, so it goes to standard output.
    EXPECT_EQ(outcome.standardError, "");
    // Puts the file's name in front of each line of the verdict, so that the whole output can be
    // compared exactly, with its order and its last line end.
    std::string expected;
    std::istringstream lines(check.verdict);
    for (std::string line; std::getline(lines, line);) {
        expected += check.file + ": " + line + "\n";
    }
    EXPECT_EQ(outcome.standardOutput, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ToolCheckTest, testing::ValuesIn(checkCases()), console::caseName);

struct HelpCase {
    const char* name;
    std::vector<std::string> arguments;
    // Compared at the very beginning of the output, so nothing may be printed before the NAME
    // section.
    std::string start;  // the page's first lines
    // Texts that must occur somewhere in the page; their order is not checked.
    std::vector<std::string> parts;

    friend void PrintTo(const HelpCase& help, std::ostream* out) { *out << help.name; }
};

// The line end and the spaces in front tie a part to the start of a line and to its depth, so a
// word within a paragraph does not count. In the manual a subcommand stands at 4 columns and its
// options at 8, while on a subcommand's own page the options stand at 4.
const std::vector<std::string> kManualParts = {
    "\nSYNOPSIS\n",       "\nDESCRIPTION\n",    "\nSUBCOMMANDS\n", "\nFORMATS\n",
    "\nEXIT STATUS\n",    "\nEXAMPLES\n",       "\n    convert [", "\n    show [",
    "\n    png [",        "\n    check FILE\n", "\n    image ",    "\n    source ",
    "\n    ans ",         "\n    bin ",         "\n    xb ",       "\n        --to FORMAT",
    "\n        --scale N"};

// Joins the sections that the subcommands' pages share with those that belong to one page only.
std::vector<std::string> pageParts(const std::vector<std::string>& own) {
    std::vector<std::string> parts = {"\nSYNOPSIS\n", "\nDESCRIPTION\n", "\nEXIT STATUS\n",
                                      "\nEXAMPLES\n"};
    parts.insert(parts.end(), own.begin(), own.end());
    return parts;
}

std::vector<HelpCase> helpCases() {
    const std::string manual = "NAME\n    morrowg1-picture - ";
    // The manual has three spellings and must be complete under each. In ConvertAmongOtherWords
    // the files do not exist, yet the status has to be 0: a -h between other words is answered
    // with the page before any file is looked for.
    return {
        {"Manual", {"--help"}, manual, kManualParts},
        {"ManualByShortOption", {"-h"}, manual, kManualParts},
        {"ManualByWord", {"help"}, manual, kManualParts},
        {"Convert",
         {"convert", "--help"},
         "NAME\n    morrowg1-picture convert - ",
         pageParts({"\n    --to FORMAT ", "\nFORMATS\n"})},
        {"ConvertByWord",
         {"help", "convert"},
         "NAME\n    morrowg1-picture convert - ",
         pageParts({"\n    --to FORMAT ", "\nFORMATS\n"})},
        {"ConvertAmongOtherWords",
         {"convert", "a.ans", "-h", "b.bin"},
         "NAME\n    morrowg1-picture convert - ",
         pageParts({"\n    --to FORMAT "})},
        {"Show",
         {"show", "--help"},
         "NAME\n    morrowg1-picture show - ",
         pageParts({"\n    --from FORMAT ", "\nFORMATS\n"})},
        {"Check",
         {"check", "--help"},
         "NAME\n    morrowg1-picture check - ",
         pageParts({"\n    morrowg1-picture check FILE\n"})},
    };
}

class ToolHelpTest : public testing::TestWithParam<HelpCase> {};

TEST_P(ToolHelpTest, IsAManualPageThatFitsTheTerminal) {
    const HelpCase& help = GetParam();
    const console::TemporaryDirectory folder;
    const ToolOutcome outcome = runTool(kTool, folder.path(), help.arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardError, "");
    const std::string& page = outcome.standardOutput;
    EXPECT_TRUE(page.starts_with(help.start)) << page;
    for (const std::string& part : help.parts) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
    std::istringstream lines(page);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // The same 78 columns that the layout tests of ManualText expect, checked here on the
        // finished pages, where headings and lines laid out by hand count too.
        EXPECT_LE(line.size(), 78u) << "line " << number << ": " << line;
        EXPECT_FALSE(line.ends_with(" ")) << "line " << number << ": " << line;
    }
    // getline drops the line ends, so the loop cannot see how the page closes: with one line end,
    // and no empty line after it.
    EXPECT_TRUE(page.ends_with("\n") && !page.ends_with("\n\n"));
}

INSTANTIATE_TEST_SUITE_P(Pages, ToolHelpTest, testing::ValuesIn(helpCases()), console::caseName);

TEST(ToolTest, VersionIsOneLineOnStandardOutput) {
    const console::TemporaryDirectory folder;
    const ToolOutcome outcome = runTool(kTool, folder.path(), {"--version"});
    EXPECT_EQ(outcome.status, 0);
    // The macro has to be a string literal, as the compiler joins it with the texts on either
    // side.
    EXPECT_EQ(outcome.standardOutput, "morrowg1-picture " MORROWG1_EXPECTED_VERSION "\n");
    EXPECT_EQ(outcome.standardError, "");
}

TEST(ToolTest, WithoutASubcommandTheSynopsisGoesToStandardError) {
    const console::TemporaryDirectory folder;
    // An empty command line counts as wrong usage: status 2, with the help on standard error, so a
    // pipe reading standard output receives nothing. Only the beginning and the end of the text
    // are fixed, which leaves the synopsis free to grow.
    const ToolOutcome outcome = runTool(kTool, folder.path(), {});
    EXPECT_EQ(outcome.status, kUsage);
    EXPECT_EQ(outcome.standardOutput, "");
    EXPECT_TRUE(outcome.standardError.starts_with("SYNOPSIS\n    morrowg1-picture convert "))
        << outcome.standardError;
    EXPECT_TRUE(outcome.standardError.ends_with("Try 'morrowg1-picture --help' for more.\n"));
}

}  // namespace
}  // namespace morrowg1::picture
