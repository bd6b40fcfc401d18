// The folder the program reads its pictures from: the current one whenever
// it holds any of them, else an installed program's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program/PicturesFolder.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::program {
namespace {

namespace fs = std::filesystem;
using console::TemporaryDirectory;
using console::writeFile;

// One arrangement of the two folders. The defaults describe an installed folder that exists and is
// not entered.
struct FolderCase {
    std::string name;
    std::vector<std::string> currentFiles;
    bool installedExists = true;
    // Takes precedence over installedExists: with both true, as in InstalledIsAFile, a plain file
    // stands at the installed path.
    bool installedIsFile = false;
    bool entersInstalled = false;
};

class PicturesFolderTest : public ::testing::TestWithParam<FolderCase> {};

// Builds the row's two folders on disk and asks which one to enter; an empty optional means
// staying in the current folder.
TEST_P(PicturesFolderTest, EntersTheInstalledFolderOnlyWhenTheCurrentHoldsNoPicture) {
    const FolderCase& row = GetParam();
    TemporaryDirectory scratch;
    const fs::path current = scratch.path() / "current";
    const fs::path installed = scratch.path() / "installed";
    // Has to come before the loop, which writes its files into this folder.
    fs::create_directory(current);
    for (const std::string& file : row.currentFiles) {
        writeFile(current / file, "picture");
    }
    // At most one thing is created at the installed path. With both flags false nothing is, which
    // is the case of a program that was never installed.
    if (row.installedIsFile) {
        writeFile(installed, "not a folder");
    } else if (row.installedExists) {
        fs::create_directory(installed);
    }
    const auto entered = picturesFolderToEnter(current, installed);
    if (row.entersInstalled) {
        EXPECT_EQ(entered, installed);
    } else {
        EXPECT_EQ(entered, std::nullopt);
    }
}

// A single picture is enough to stay, so "zor3.bin" alone counts. Names are matched whole but
// without regard to case: "ZOR2.BIN" is a picture, "zor1.bin.old" is not. Staying is also the
// answer when the installed path is absent or is a file.
INSTANTIATE_TEST_SUITE_P(
    Folders, PicturesFolderTest,
    ::testing::Values(
        FolderCase{"EmptyCurrentFolder", {}, true, false, true},
        FolderCase{"OtherFilesOnly", {"zor4.bin", "zor1.bin.old", "notes.txt"}, true, false, true},
        FolderCase{"AllThreePictures", {"zor1.bin", "zor2.bin", "zor3.bin"}, true, false, false},
        // The missing ones are reported as they always were.
        FolderCase{"OnlyTheFirstPicture", {"zor1.bin"}, true, false, false},
        FolderCase{"OnlyTheLastPicture", {"zor3.bin"}, true, false, false},
        FolderCase{"PictureInCapitals", {"ZOR2.BIN"}, true, false, false},
        FolderCase{"NoInstalledFolder", {}, false, false, false},
        FolderCase{"InstalledIsAFile", {}, true, true, false}),
    console::caseName);

// The folder "gone" is never created. The answer has to be a plain false; an exception from the
// file system would fail this test.
TEST(HoldsAnyPictureTest, AFolderThatCannotBeReadHoldsNone) {
    TemporaryDirectory scratch;
    EXPECT_FALSE(holdsAnyPicture(scratch.path() / "gone"));
}

// The relative place lands where the install puts the pictures, from where
// it puts the program.
TEST(InstalledPicturesFolderTest, IsTheInstallsFolderOfPicturesFromTheProgramsFolder) {
    // Both install macros must be relative paths: joining an absolute path with / would discard
    // the prefix.
    const fs::path prefix = "/opt/somewhere";
    const fs::path program = prefix / MORROWG1_INSTALL_GAMESDIR / "morrowg1";
    // Paths are compared element by element as text, so a result that still contained ".." would
    // differ even if it led to the same folder.
    EXPECT_EQ(installedPicturesFolder(program), prefix / MORROWG1_INSTALL_PICTURESDIR);
}

}  // namespace
}  // namespace morrowg1::program
