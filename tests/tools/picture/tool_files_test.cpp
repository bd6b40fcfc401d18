// The tool's inputs and outputs where they are not plain files, or where
// the tool is stopped: FIFOs and devices, links, modes, long names, a full
// standard output, a folder it may not write, and a kill while it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TemporaryDirectory.h"
#include "tests/tools/picture/ToolRun.h"

namespace morrowg1::picture {
namespace {

namespace fs = std::filesystem;
using console::fileText;
using console::namesIn;

const fs::path kTool = MORROWG1_PICTURE_TOOL;
constexpr int kFailure = 1;
// Bold yellow text, a line break, then a reset and a blue background for the second row.
const std::string kAnsi = "\x1b[1;33mA picture\r\n\x1b[0;44m in two rows ";

// Masks off the file type, so a regular file's 0100600 compares as 0600. If stat fails, the test
// is marked failed and the zeroed status gives 0.
mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// The folder, with the picture in it as picture.ans.
struct Folder {
    console::TemporaryDirectory folder;
    // The member folder is built before this body runs, so path() is already valid here.
    Folder() { console::writeFile(path() / "picture.ans", kAnsi); }
    fs::path path() const { return folder.path(); }
    // The arguments may name files relative to the folder, as the tool runs there.
    ToolOutcome run(const std::vector<std::string>& arguments) const {
        return runTool(kTool, path(), arguments);
    }
    // What the tool writes for the picture into a plain new file.
    std::string converted(const std::string& to) const {
        // The extension alone tells the tool which format to write. The reference file stays in
        // the folder, so a test that counts or compares names must not call this before it does
        // so.
        const std::string name = "reference." + to;
        EXPECT_EQ(run({"convert", "picture.ans", name}).status, 0);
        return fileText(path() / name);
    }
};

TEST(ToolInputTest, AFifoIsRefusedAtOnceNotWaitedOn) {
    const Folder folder;
    // No process opens the other end, so a plain blocking open for reading would wait for ever and
    // hang the test.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.ans").c_str(), 0600), 0);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"convert", "pipe.ans", "out.bin"},
          std::vector<std::string>{"check", "pipe.ans"}}) {
        const ToolOutcome outcome = folder.run(command);
        EXPECT_EQ(outcome.status, kFailure) << command[0];
        EXPECT_EQ(outcome.standardError,
                  "morrowg1-picture: pipe.ans: cannot read: it is a FIFO, not a file\n");
    }
    // The refusal has to come before the output is created.
    EXPECT_FALSE(fs::exists(folder.path() / "out.bin"));
}

TEST(ToolInputTest, ADeviceIsRefusedBeforeItIsRead) {
    const Folder folder;
    // The device's name has no extension, so the format is given with --from. Its zeros never end,
    // so reading to the end of the input would never finish.
    const ToolOutcome outcome = folder.run({"convert", "--from", "ans", "/dev/zero", "out.bin"});
    EXPECT_EQ(outcome.status, kFailure);
    EXPECT_EQ(outcome.standardError,
              "morrowg1-picture: /dev/zero: cannot read: it is a device, not a file\n");
}

TEST(ToolInputTest, AFileLargerThanAnyPictureIsRefusedBeforeItIsRead) {
    const Folder folder;
    // Sparse: its size costs no disk.
    {
        const int descriptor =
            ::open((folder.path() / "huge.bin").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(descriptor, 0);
        // 300 << 20 is 314,572,800 bytes, well over the 64 MiB the message names.
        ASSERT_EQ(::ftruncate(descriptor, off_t{300} << 20), 0);
        ::close(descriptor);
    }
    const ToolOutcome outcome = folder.run({"convert", "huge.bin", "out.ans"});
    EXPECT_EQ(outcome.status, kFailure);
    EXPECT_EQ(outcome.standardError,
              "morrowg1-picture: huge.bin: cannot read: it is larger than 64 MiB, more than any "
              "picture\n");
}

TEST(ToolInputTest, AnUnreadableInputIsNamedWithTheSystemsReason) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads a file whatever its mode";
    }
    const Folder folder;
    // Mode 000 stops the file from being read but not from being deleted, which depends on the
    // folder's mode.
    fs::permissions(folder.path() / "picture.ans", fs::perms::none);
    const ToolOutcome outcome = folder.run({"convert", "picture.ans", "out.bin"});
    EXPECT_EQ(outcome.status, kFailure);
    EXPECT_EQ(outcome.standardError,
              "morrowg1-picture: picture.ans: cannot read: Permission denied\n");
}

TEST(ToolOutputTest, AFifoNobodyReadsIsRefusedAtOnce) {
    const Folder folder;
    // Opening a FIFO for writing normally blocks until a reader comes, and none does here.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.ans").c_str(), 0600), 0);
    const ToolOutcome outcome = folder.run({"convert", "picture.ans", "pipe.ans"});
    EXPECT_EQ(outcome.status, kFailure);
    EXPECT_EQ(outcome.standardError,
              "morrowg1-picture: pipe.ans: cannot write: nothing reads from it\n");
    // A tool that wrote a new file and renamed it over the output would leave a regular file in
    // the FIFO's place.
    EXPECT_TRUE(fs::is_fifo(folder.path() / "pipe.ans"));
}

TEST(ToolOutputTest, AReplacedFileKeepsItsMode) {
    const Folder folder;
    const fs::path output = folder.path() / "private.ans";
    console::writeFile(output, std::string("old"));
    // Set after the file is made, because the mode of a new file depends on the umask.
    ASSERT_EQ(::chmod(output.c_str(), 0600), 0);
    ASSERT_EQ(folder.run({"convert", "picture.ans", "private.ans"}).status, 0);
    EXPECT_EQ(modeOf(output), 0600u);
    // The comparison is inside EXPECT_TRUE so that a failure does not print both pictures, escape
    // codes included.
    EXPECT_TRUE(fileText(output) == folder.converted("ans"));
}

// Every name of a file with hard links shows the new picture: the file is
// written where it is rather than replaced.
TEST(ToolOutputTest, AFileWithHardLinksIsWrittenUnderEveryName) {
    const Folder folder;
    const fs::path output = folder.path() / "picture.bin";
    // Filler that must be gone afterwards: if the new picture is shorter than 5000 bytes and the
    // file is not cut to size, the leftover x characters make the comparison fail.
    console::writeFile(output, std::string(5000, 'x'));
    fs::create_hard_link(output, folder.path() / "other-name.bin");
    ASSERT_EQ(folder.run({"convert", "picture.ans", "picture.bin"}).status, 0);
    // Renaming a new file over picture.bin would leave it with a count of 1, and other-name.bin
    // with the old bytes.
    EXPECT_EQ(fs::hard_link_count(output), 2u);
    EXPECT_TRUE(fileText(output) == folder.converted("bin"));
    EXPECT_TRUE(fileText(folder.path() / "other-name.bin") == fileText(output));
}

TEST(ToolOutputTest, ADanglingLinkStaysAndItsTargetIsWritten) {
    const Folder folder;
    fs::create_directory(folder.path() / "pictures");
    // The target is relative to the folder the link is in. The folder pictures exists but new.ans
    // does not, so the link dangles until the tool writes through it.
    fs::create_symlink("pictures/new.ans", folder.path() / "link.ans");
    const ToolOutcome outcome = folder.run({"convert", "picture.ans", "link.ans"});
    ASSERT_EQ(outcome.status, 0) << outcome.standardError;
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.ans"));
    EXPECT_TRUE(fileText(folder.path() / "pictures" / "new.ans") == folder.converted("ans"));
}

TEST(ToolOutputTest, NamesOfTheLongestLengthAreWritten) {
    const Folder folder;
    // 255 bytes is the usual limit for one file name, so a temporary name made by adding to the
    // output's name would be too long. The four characters of .ans count too: 251 + 4 = 255.
    for (const std::size_t length : {245u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".ans";
        const ToolOutcome outcome = folder.run({"convert", "picture.ans", name});
        EXPECT_EQ(outcome.status, 0) << length << ": " << outcome.standardError;
        EXPECT_TRUE(fs::exists(folder.path() / name)) << length;
    }
    // Three outputs and picture.ans; a temporary file left behind would make it more.
    EXPECT_EQ(namesIn(folder.path()).size(), 4u);
}

TEST(ToolOutputTest, AFolderThatMayNotBeWrittenIsNamedAndLeftAsItWas) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into a folder whatever its mode";
    }
    const Folder folder;
    fs::create_directory(folder.path() / "locked");
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // made in it.
    fs::permissions(folder.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const ToolOutcome outcome = folder.run({"convert", "picture.ans", "locked/out.bin"});
    // Restored before the checks, so that anything the tool did leave inside can still be deleted.
    fs::permissions(folder.path() / "locked", fs::perms::owner_all);
    EXPECT_EQ(outcome.status, kFailure);
    EXPECT_EQ(outcome.standardError,
              "morrowg1-picture: locked/out.bin: cannot write: Permission denied\n");
    EXPECT_TRUE(fs::is_empty(folder.path() / "locked"));
}

TEST(ToolOutputTest, AVerdictThatCannotBeWrittenIsAFailure) {
    const Folder folder;
    // The argument after the script becomes $0, which passes the tool's path without quoting it
    // into the script. With exec the tool takes the shell's place, so the status is the tool's
    // own. Every write to /dev/full fails for lack of space, and with buffered output that may
    // show only when the buffer is flushed.
    const ToolOutcome outcome =
        runTool("/bin/sh", folder.path(),
                {"-c", "exec \"$0\" check picture.ans >/dev/full", kTool.string()});
    EXPECT_EQ(outcome.status, kFailure);
    EXPECT_EQ(outcome.standardError,
              "morrowg1-picture: standard output: cannot write the verdict\n");
}

TEST(ToolOutputTest, StandardOutputOnAPipeIsWrittenInto) {
    const Folder folder;
    // The pipeline's status is that of cat, so a failure of the tool shows in its standard error
    // and in the copied bytes instead. /dev/stdout has no extension, hence --to.
    const ToolOutcome outcome = runTool(
        "/bin/sh", folder.path(),
        {"-c", "\"$0\" convert --to ans picture.ans /dev/stdout | cat >piped.ans", kTool.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.standardError;
    EXPECT_EQ(outcome.standardError, "");
    EXPECT_TRUE(fileText(folder.path() / "piped.ans") == folder.converted("ans"));
}

// A convert ended by a signal the moment anything new shows in the folder
// (a temporary file, or the output itself) leaves the output whole or not
// at all, and no other name.
TEST(ToolOutputTest, AKilledConversionLeavesNoTemporaryFile) {
    const Folder folder;
    // 160 bytes a row for 150,000 rows is 24,000,000 bytes: below the 64 MiB limit, yet enough
    // that the conversion can be caught while it runs.
    constexpr std::size_t kDumpBytes = std::size_t{160} * 150000;  // whole rows of 80
    console::writeFile(folder.path() / "large.bin", std::string(kDumpBytes, '\x1f'));
    const std::vector<std::string> before = namesIn(folder.path());
    for (const int signal : {SIGTERM, SIGINT, SIGTERM}) {
        const pid_t child =
            startTool(kTool, folder.path(), {"convert", "--to", "bin", "large.bin", "copy.bin"});
        int status = 0;
        bool killed = false;
        // waitpid gives 0 while the child runs and its id once it has ended, which also reaps it.
        // The loop polls without sleeping so as not to miss a short-lived file. The child is not
        // yet reaped when kill is called, so its id cannot have passed to another process.
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (!killed && namesIn(folder.path()) != before) {
                ::kill(child, signal);
                killed = true;
            }
        }
        // Without this the test could pass with no signal ever sent.
        EXPECT_TRUE(killed) << "nothing new showed while the tool ran";
        std::vector<std::string> names = namesIn(folder.path());
        // The output may be there or not, but if it is, it must have its full size. Taking it out
        // of the list and the folder leaves what should equal the names from before, and gives the
        // next signal the same start.
        if (std::erase(names, "copy.bin") > 0) {
            EXPECT_EQ(fs::file_size(folder.path() / "copy.bin"), kDumpBytes);
            fs::remove(folder.path() / "copy.bin");
        }
        EXPECT_EQ(names, before) << "signal " << signal;
    }
}

}  // namespace
}  // namespace morrowg1::picture
