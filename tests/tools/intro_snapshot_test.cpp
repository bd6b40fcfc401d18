/*
 * Runs the snapshot program as a child process in a fresh temporary folder, then checks either the
 * page file it wrote or the message it printed. Both suites go through snapshotIn, and any
 * pictures have to be copied into the folder before that call, because the program starts there.
 * The success cases decode page.bin and compare its characters with the story texts. The failure
 * cases compare the exit status and standard error, and require that no page.bin is left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/IntroTexts.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/tools/picture/PictureSamples.h"

namespace morrowg1::console {
namespace {

namespace fs = std::filesystem;

// The build has to define both macros. The tool's path must be absolute, since it is looked up
// after the shell has changed folder.
const std::string kSnapshot = MORROWG1_SNAPSHOT_TOOL;
const std::string kPictures = MORROWG1_BUILD_DIR;

// The tool in a scratch folder holding the three pictures (or not).
ProcessResult snapshotIn(const fs::path& folder, const std::vector<std::string>& words) {
    // With sh -c the first word after the script becomes $0, here the folder, and the rest become
    // $@, the tool and its words. Passing them as arguments spares any quoting, and exec makes the
    // exit status the tool's own.
    std::vector<std::string> arguments = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"",
                                          folder.string(), kSnapshot};
    arguments.insert(arguments.end(), words.begin(), words.end());
    return runProcess(arguments);
}

void copyPictures(const fs::path& folder) {
    for (const char* name : {"zor1.bin", "zor2.bin", "zor3.bin"}) {
        fs::copy_file(fs::path(kPictures) / name, folder / name);
    }
}

std::string textAt(const PageBytes& page, int row, int column, std::size_t length) {
    std::string text;
    for (std::size_t index = 0; index < length; ++index) {
        // Takes the character byte of each cell and skips the attribute after it.
        text += static_cast<char>(page[cellOffset(row, column + static_cast<int>(index))]);
    }
    return text;
}

struct StoryCase {
    std::string name;
    std::string wait;
    // Views, not copies: the texts must outlive the registered cases.
    std::vector<std::string_view> lines;
};

class IntroSnapshotTest : public ::testing::TestWithParam<StoryCase> {};

TEST_P(IntroSnapshotTest, StoryPageIsOnThePage) {
    const TemporaryDirectory scratch;
    copyPictures(scratch.path());
    const auto result = snapshotIn(scratch.path(), {GetParam().wait, "page.bin"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const PageBytes page = picture::pageOfImageFile(scratch.path() / "page.bin");
    for (std::size_t line = 0; line < GetParam().lines.size(); ++line) {
        const auto& text = GetParam().lines[line];
        // Compares as many cells as the text is long, so whatever stands to the right of a line
        // goes unchecked.
        EXPECT_EQ(textAt(page, kStoryTopRow + static_cast<int>(line), kStoryColumn, text.size()),
                  text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntroSnapshotTest,
    ::testing::Values(StoryCase{"PageOne", "2", {kStoryPageOne.begin(), kStoryPageOne.end()}},
                      StoryCase{"PageTwo", "3", {kStoryPageTwo.begin(), kStoryPageTwo.end()}}),
    caseName);

struct FailureCase {
    std::string name;
    bool withPictures;
    std::vector<std::string> words;
    // In the cases below, 1 is an intro that could not reach the wait and 2 is a wrong command
    // line.
    int exitStatus;
    std::string line;
};

class IntroSnapshotFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(IntroSnapshotFailureTest, SaysWhyInOneLineAndWritesNothing) {
    const TemporaryDirectory scratch;
    if (GetParam().withPictures) {
        copyPictures(scratch.path());
    }
    const auto result = snapshotIn(scratch.path(), GetParam().words);
    EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
    // The whole stream is compared, so a second line or a missing line end fails too.
    EXPECT_EQ(result.standardError, "morrowg1-intro-snapshot: " + GetParam().line + "\n");
    EXPECT_FALSE(fs::exists(scratch.path() / "page.bin"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntroSnapshotFailureTest,
    ::testing::Values(
        FailureCase{"NoPictures", false, {"2", "page.bin"}, 1, "the intro stopped: File not found"},
        FailureCase{"PastTheLastWait", true, {"6", "page.bin"}, 1, "the intro ends before wait 6"},
        FailureCase{"WaitZero",
                    true,
                    {"0", "page.bin"},
                    2,
                    "usage: morrowg1-intro-snapshot WAIT OUT (WAIT from 1)"},
        FailureCase{
            "NoOutput", true, {"2"}, 2, "usage: morrowg1-intro-snapshot WAIT OUT (WAIT from 1)"}),
    caseName);

}  // namespace
}  // namespace morrowg1::console
