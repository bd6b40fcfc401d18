/*
 * Tests how loadScreenImage puts an image file into the text page, along with the POSIX file
 * source and the functions that turn errno values into error numbers. A fixture fills the page
 * with a known pattern, and its load() helper runs a load and checks descriptors, cursor and
 * colours; the tests then compare the page with a computed one. Permission and descriptor-limit
 * cases load in a forked child, which returns the result as its exit status. Lock cases load in
 * the test process while a forked child holds the lock. Further errno values go straight to the
 * mapping functions.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "console/images/ScreenImage.h"
#include "platform/PictureFileErrors.h"
#include "platform/PosixPictureSource.h"
#include "tests/support/CaseName.h"
#include "tests/support/HandMadeScreenImage.h"
#include "tests/support/Pipe.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/ThrowingStop.h"

namespace morrowg1::console {
namespace {

namespace fs = std::filesystem;
using platform::kNoFileError;
using platform::lockErrorNumber;
using platform::openErrorNumber;
using platform::readErrorNumber;
using Bytes = std::vector<std::uint8_t>;

// What load() gives when loadScreenImage returned instead of stopping.
constexpr int kLoaded = 0;

// -1 when the count itself needs a descriptor that cannot be had.
int openDescriptorCount() {
    // The iterator's own descriptor on /proc/self/fd is part of the count, so the result is good
    // for comparing two counts and not as an absolute number. The error_code overloads end the
    // loop on a failure instead of throwing.
    std::error_code error;
    int count = 0;
    for (fs::directory_iterator entry("/proc/self/fd", error), end; !error && entry != end;
         entry.increment(error)) {
        ++count;
    }
    return error ? -1 : count;
}

// Only the first-use call is recorded; load() expects it to stay at 0. The other notifications are
// accepted and dropped.
class FirstUseCounter final : public PageListener {
  public:
    void firstUse() override { ++firstUses; }
    void bytesChanged(std::size_t, std::size_t) override {}
    void rowsScrolled(int, int) override {}
    void charactersPrinted(std::size_t) override {}

    int firstUses = 0;
};

// The page before a load and the data in the files never agree at any
// offset, so every page byte that a load changes shows.
Bytes pageBefore() {
    // Values run from 0 to 198 and imageData() gives 200 to 252, so the two ranges cannot meet.
    // Offset 199, for example, holds 0 before a load and 200 + 199 % 53 = 240 after it.
    Bytes bytes(kPageBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i % 199);
    }
    return bytes;
}

// A shorter result is a prefix of a longer one, because each byte depends only on its offset. So
// pageAfterLoading(1000) can be compared with a load from a file holding any larger amount of
// data.
Bytes imageData(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(200 + i % 53);
    }
    return bytes;
}

// Lies above the 0 to 198 of pageBefore(), so a trailing byte that lands where the page should
// keep its old content shows as a difference.
constexpr std::uint8_t kTrailingByte = 0xEE;

// An image file put together from independent parts: the length in the header need not match the
// data that follows, which is how the short and overlong files are made. Left at its defaults it
// is an image that fills the whole page.
struct ImageFile {
    HandMadeImageHeader header;
    std::size_t dataPresent = 4000;
    std::size_t trailingBytes = 0;

    Bytes bytes() const {
        Bytes file = header.bytes();
        const Bytes data = imageData(dataPresent);
        file.insert(file.end(), data.begin(), data.end());
        file.insert(file.end(), trailingBytes, kTrailingByte);
        return file;
    }
};

// The page as it was, with bytes [0, changedBytes) from the image data.
Bytes pageAfterLoading(std::size_t changedBytes) {
    // changedBytes must not exceed kPageBytes, or the copy below would write past the end of the
    // page. Cases with longer data therefore pass kPageBytes.
    Bytes page = pageBefore();
    const Bytes data = imageData(changedBytes);
    std::copy(data.begin(), data.end(), page.begin());
    return page;
}

// The first page offset that differs from the expected page, -1 for none.
long firstDifference(const PageBytes& page, const Bytes& expected) {
    // The expected page must be at least as long as the real one, since the loop runs over the
    // real page's size. Giving an offset instead of a yes or no lets a failing test show where the
    // load went wrong.
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i] != expected[i]) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

class ScreenImageTest : public ::testing::Test {
  protected:
    // Away from the top left corner, so a load that sent the cursor home would be noticed.
    static constexpr int kCursorRow = 10;
    static constexpr int kCursorColumn = 20;

    // Sets the cursor and the page before any load. These calls must not count as a use of the
    // screen either, as load() expects a total of 0 first uses since the fixture was built.
    ScreenImageTest() {
        screen_.adoptStartCursor(kCursorRow, kCursorColumn);
        screen_.writePageBytes(0, pageBefore());
    }

    // kLoaded, or the error number the load stopped with. Every load must
    // leave no descriptor open, stop only after closing its file, and leave
    // the cursor and colours alone without counting as a screen operation.
    int load(const std::string& name) {
        // Counted afresh for each load, so descriptors that a test holds for its own purposes,
        // such as the pipe end in LockHolder, do not disturb the comparison.
        const int descriptorsBefore = openDescriptorCount();
        // Cleared so that a count left by an earlier load in the same test cannot pass for this
        // one's.
        descriptorsAtStop_ = -1;
        int result = kLoaded;
        try {
            loadScreenImage(screen_, pictures_, stop_, name);
        } catch (const StopCalled& stopped) {
            // The exception leaves loadScreenImage early, but the checks after the try block still
            // run, so a stopped load has to meet the same conditions as a finished one.
            result = stopped.errorNumber;
            EXPECT_EQ(descriptorsAtStop_, descriptorsBefore) << "stopped before the close";
        }
        EXPECT_EQ(openDescriptorCount(), descriptorsBefore) << "a descriptor was left open";
        EXPECT_EQ(screen_.cursorRow(), kCursorRow);
        EXPECT_EQ(screen_.cursorColumn(), kCursorColumn);
        EXPECT_EQ(screen_.foreground(), 7);
        EXPECT_EQ(screen_.currentAttribute(), 7);
        EXPECT_FALSE(screen_.inUse());
        EXPECT_EQ(listener_.firstUses, 0);
        return result;
    }

    std::string pathOf(const std::string& name) const {
        return (directory_.path() / name).string();
    }

    TemporaryDirectory directory_;
    platform::PosixPictureSource pictures_;
    // Filled in by the callback given to stop_, at the moment of the stop. By the time load()
    // catches the exception, unwinding may have closed the file, so a count taken there could not
    // tell whether the close came first.
    int descriptorsAtStop_ = -1;
    ThrowingStop stop_{[this] { descriptorsAtStop_ = openDescriptorCount(); }};
    FirstUseCounter listener_;
    // Declared after stop_ and listener_ because members are built in order of declaration and the
    // screen is given both. It is also destroyed before them.
    TextScreen screen_{stop_, listener_};
};

// ---- What the file holds ------------------------------------------------

struct ContentCase {
    const char* name;
    ImageFile file;
    // Counts bytes that reach the page even when the load ends in an error, so a stopped load can
    // have a value above 0 here.
    std::size_t changedBytes;  // page bytes [0, changedBytes) hold the data afterwards
    int expected;
};

class ScreenImageContentTest : public ScreenImageTest,
                               public ::testing::WithParamInterface<ContentCase> {};

TEST_P(ScreenImageContentTest, PutsTheDataReadIntoThePage) {
    const ContentCase& row = GetParam();
    writeFile(pathOf("zor1.bin"), row.file.bytes());
    // The page is compared whatever the result, because a file that ends early still leaves the
    // data it had on the page.
    EXPECT_EQ(load(pathOf("zor1.bin")), row.expected);
    EXPECT_EQ(firstDifference(screen_.page(), pageAfterLoading(row.changedBytes)), -1)
        << "first page byte that differs";
}

// In each row the last header value is the declared length, followed by the data bytes present and
// the trailing bytes. The lesser of declared and present data, cut at the page size, reaches the
// page: 4000 declared with 1000 present changes 1000 bytes, and cellOffset(7, 21) is 6 * 160 + 20
// * 2 = 1000. Any shortfall is an error, even past the page: 4100 declared with 4050 present fills
// the page and still stops.
const ContentCase kContentCases[] = {
    {"FullPageWithZeroMarkerAndOddFields",
     {{0x00, 0x1235, 0x0777, 4000}, 4000, 0},
     kPageBytes,
     kLoaded},
    {"FullPageAsSaved", {{0xFD, 0xB800, 0x0000, 4000}, 4000, 0}, kPageBytes, kLoaded},
    {"LengthZero", {{0xFD, 0xB800, 0x0000, 0}, 0, 0}, 0, kLoaded},
    {"LengthZeroThenExtraBytes", {{0xFD, 0xB800, 0x0000, 0}, 0, 4000}, 0, kLoaded},
    // Rows 1-12 and row 13, columns 1-40.
    {"HalfPage", {{0xFD, 0xB800, 0x0000, 2000}, 2000, 0}, cellOffset(13, 41), kLoaded},
    // Cell (25,80) gets its character but keeps its attribute.
    {"OddLength3999", {{0xFD, 0xB800, 0x0000, 3999}, 3999, 0}, cellOffset(25, 80) + 1, kLoaded},
    {"ExtraBytesAfterShortData", {{0xFD, 0xB800, 0x0000, 100}, 100, 3900}, 100, kLoaded},
    {"ExtraBytesAfterFullPage", {{0xFD, 0xB800, 0x0000, 4000}, 4000, 300}, kPageBytes, kLoaded},
    {"Length4100", {{0xFD, 0xB800, 0x0000, 4100}, 4100, 0}, kPageBytes, kLoaded},
    {"Length65535", {{0xFD, 0xB800, 0x0000, 65535}, 65535, 0}, kPageBytes, kLoaded},
    // Cells (1,1) to (7,20), then the report goes over the partly loaded picture.
    {"Length4000With1000DataBytes",
     {{0xFD, 0xB800, 0x0000, 4000}, 1000, 0},
     cellOffset(7, 21),
     kBadFileMode},
    {"OddLengthEndingEarly", {{0xFD, 0xB800, 0x0000, 11}, 5, 0}, 5, kBadFileMode},
    {"HeaderOnly", {{0xFD, 0xB800, 0x0000, 4000}, 0, 0}, 0, kBadFileMode},
    {"LongDataEndingPastThePage",
     {{0xFD, 0xB800, 0x0000, 4100}, 4050, 0},
     kPageBytes,
     kBadFileMode},
};

INSTANTIATE_TEST_SUITE_P(Files, ScreenImageContentTest, ::testing::ValuesIn(kContentCases),
                         caseName);

class ShortHeaderTest : public ScreenImageTest,
                        public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ShortHeaderTest, LeavesThePageAndStopsWithBadFileMode) {
    Bytes file = ImageFile{}.bytes();
    // Cuts a good image, so the length is the only thing wrong with it. The sizes used must end
    // inside the header; with a whole header, data bytes after it would reach the page and the
    // comparison with pageBefore() would fail.
    file.resize(GetParam());
    writeFile(pathOf("zor1.bin"), file);
    EXPECT_EQ(load(pathOf("zor1.bin")), kBadFileMode);
    EXPECT_EQ(firstDifference(screen_.page(), pageBefore()), -1);
}

INSTANTIATE_TEST_SUITE_P(FileSizes, ShortHeaderTest, ::testing::Values(0, 1, 6));

TEST_F(ScreenImageTest, TheSameFileTwiceGivesTheSamePage) {
    writeFile(pathOf("zor2.bin"),
              ImageFile{.header = {.length = 2000}, .dataPresent = 2000}.bytes());
    ASSERT_EQ(load(pathOf("zor2.bin")), kLoaded);
    // A copy, so the second load cannot change what it is compared with. That load starts from a
    // page already holding the picture.
    const PageBytes first = screen_.page();
    ASSERT_EQ(load(pathOf("zor2.bin")), kLoaded);
    EXPECT_EQ(screen_.page(), first);
}

TEST_F(ScreenImageTest, ReportsTheLocationOfTheCall) {
    // Passed explicitly, since the test needs a location it can compare with afterwards. load()
    // takes no location, so this test calls loadScreenImage itself. The file is not written, which
    // makes the load stop.
    const std::source_location caller = std::source_location::current();
    try {
        loadScreenImage(screen_, pictures_, stop_, pathOf("zor1.bin"), caller);
        FAIL() << "a missing file loaded";
    } catch (const StopCalled& stopped) {
        EXPECT_EQ(stopped.errorNumber, kFileNotFound);
        EXPECT_EQ(stopped.where, ErrorLocation::of(caller));
    }
}

// ---- Letter case ------------------------------------------------------------

struct CaseCase {
    const char* name;
    const char* onDisk;
    const char* asked;
};

// Each case has one file in its directory, so a successful load can only have come from that file.
// The cases rely on a file system that tells capitals from small letters.
class LetterCaseTest : public ScreenImageTest, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(LetterCaseTest, FindsTheFileInAnyCase) {
    writeFile(pathOf(GetParam().onDisk), ImageFile{}.bytes());
    EXPECT_EQ(load(pathOf(GetParam().asked)), kLoaded);
    EXPECT_EQ(firstDifference(screen_.page(), pageAfterLoading(kPageBytes)), -1);
}

const CaseCase kCaseCases[] = {
    {"CapitalsFindSmallLetters", "zor1.bin", "ZOR1.BIN"},
    {"SmallLettersFindCapitals", "ZOR2.BIN", "zor2.bin"},
    {"MixedFindsMixed", "Zor3.Bin", "zOR3.bIN"},
    {"ExactName", "zor1.bin", "zor1.bin"},
};

INSTANTIATE_TEST_SUITE_P(Names, LetterCaseTest, ::testing::ValuesIn(kCaseCases), caseName);

// Restores the current directory on leaving.
TEST_F(ScreenImageTest, ABareNameIsLookedUpInTheCurrentDirectoryInAnyCase) {
    writeFile(pathOf("zor1.bin"), ImageFile{}.bytes());
    // Has to stay in scope during the load, because the name below carries no directory. It goes
    // out of scope before the fixture's directory_ does.
    const CurrentDirectoryChange change(directory_.path());
    EXPECT_EQ(load("ZOR1.BIN"), kLoaded);
    EXPECT_EQ(firstDifference(screen_.page(), pageAfterLoading(kPageBytes)), -1);
}

TEST_F(ScreenImageTest, TheExactNameWinsOverOneInAnotherCase) {
    // The different lengths show which file was read. Had PIC.BIN been taken, the page would keep
    // its old byte 100 at offset 100, where the expected page has 200 + 100 % 53 = 247.
    writeFile(pathOf("PIC.BIN"), ImageFile{.header = {.length = 100}, .dataPresent = 100}.bytes());
    writeFile(pathOf("pic.bin"), ImageFile{.header = {.length = 200}, .dataPresent = 200}.bytes());
    ASSERT_EQ(load(pathOf("pic.bin")), kLoaded);
    EXPECT_EQ(firstDifference(screen_.page(), pageAfterLoading(200)), -1);
}

// ---- Files that cannot be loaded --------------------------------------------

struct FailureCase {
    const char* name;
    // Makes the situation in the scratch directory; gives the name to load.
    std::string (*prepare)(const fs::path& directory);
    int expected;
};

class LoadFailureTest : public ScreenImageTest,
                        public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailureTest, StopsWithTheErrorAndLeavesThePage) {
    const std::string name = GetParam().prepare(directory_.path());
    EXPECT_EQ(load(name), GetParam().expected);
    EXPECT_EQ(firstDifference(screen_.page(), pageBefore()), -1);
}

// Gives back the path as a string, so a case can make the file and name it in one expression, or
// build a bad name from it.
std::string aFullImage(const fs::path& path) {
    writeFile(path, ImageFile{}.bytes());
    return path.string();
}

// Several rows leave a tempting file behind: the one with a zero byte would load if the name were
// cut there, and the .bak one if a longer name counted as a match. A missing last part gives
// kFileNotFound, while a missing or non-directory part before it gives kPathNotFound. Links that
// lead nowhere count as missing files, although the link itself exists.
const FailureCase kFailureCases[] = {
    {"MissingFile", [](const fs::path& dir) { return (dir / "zor1.bin").string(); }, kFileNotFound},
    {"OnlyLongerNamesExist",
     [](const fs::path& dir) {
         aFullImage(dir / "zor1.bin.bak");
         return (dir / "zor1.bin").string();
     },
     kFileNotFound},
    {"EmptyName", [](const fs::path&) { return std::string(); }, kFileNotFound},
    {"NameWithAZeroByte",
     [](const fs::path& dir) { return aFullImage(dir / "zor1.bin") + std::string(1, '\0') + "x"; },
     kFileNotFound},
    {"DanglingLink",
     [](const fs::path& dir) {
         fs::create_symlink(dir / "gone.bin", dir / "zor1.bin");
         return (dir / "zor1.bin").string();
     },
     kFileNotFound},
    {"LinkLoop",
     [](const fs::path& dir) {
         fs::create_symlink(dir / "b.bin", dir / "a.bin");
         fs::create_symlink(dir / "a.bin", dir / "b.bin");
         return (dir / "a.bin").string();
     },
     kFileNotFound},
    {"MissingDirectory",
     [](const fs::path& dir) { return (dir / "pictures" / "zor1.bin").string(); }, kPathNotFound},
    {"MissingDirectories",
     [](const fs::path& dir) { return (dir / "a" / "b" / "zor1.bin").string(); }, kPathNotFound},
    {"FileNamedAsDirectory",
     [](const fs::path& dir) { return aFullImage(dir / "zor1.bin") + "/zor2.bin"; }, kPathNotFound},
    {"Directory",
     [](const fs::path& dir) {
         fs::create_directory(dir / "zor1.bin");
         return (dir / "zor1.bin").string();
     },
     kPathFileAccessError},
    {"DirectoryInAnotherCase",
     [](const fs::path& dir) {
         fs::create_directory(dir / "ZOR1.BIN");
         return (dir / "zor1.bin").string();
     },
     kPathFileAccessError},
    // No writer is ever opened: an open that waited for one would hang here.
    {"Fifo",
     [](const fs::path& dir) {
         const std::string name = (dir / "zor1.bin").string();
         EXPECT_EQ(::mkfifo(name.c_str(), 0644), 0);
         return name;
     },
     kPathFileAccessError},
    {"Device", [](const fs::path&) { return std::string("/dev/null"); }, kPathFileAccessError},
    // A regular file whose reads fail in the device: memory at address 0.
    {"ReadFailsInTheDevice", [](const fs::path&) { return std::string("/proc/self/mem"); },
     kDeviceIoError},
};

INSTANTIATE_TEST_SUITE_P(Situations, LoadFailureTest, ::testing::ValuesIn(kFailureCases), caseName);

TEST_F(ScreenImageTest, AReadRefusedWithoutADeviceFailureIsBadFileMode) {
    // Only root may open this write-only file for reading; its reads fail with EINVAL.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to open /proc/self/clear_refs";
    }
    EXPECT_EQ(load("/proc/self/clear_refs"), kBadFileMode);
    EXPECT_EQ(firstDifference(screen_.page(), pageBefore()), -1);
}

// ---- Loads in a child process with other limits --------------------------------

constexpr int kSetupFailed = 200;
// Like kSetupFailed, it must fit the 8 bits of an exit status and differ from kLoaded and the
// error numbers the cases expect, or the parent would mistake one result for another.
constexpr int kNoStop = 201;

// Runs the load in a child that first calls prepareChild; gives the error
// number, kLoaded, or kSetupFailed when prepareChild could not do its part.
int loadInChild(const std::string& name, bool (*prepareChild)()) {
    // The child has a copy of the whole test process, fixture included. Each of its paths ends in
    // std::_Exit, which runs no destructors or exit handlers, so the child does not clean up what
    // the parent still uses. A failed EXPECT in the child would not reach the parent; the exit
    // status is all that comes back.
    const pid_t child = ::fork();
    if (child == 0) {
        ThrowingStop stop;
        // The sanitizer runtime looks up a type the first time it checks a
        // call through it, which needs a free descriptor; do that while
        // there still is one.
        try {
            static_cast<ErrorStop&>(stop).stopWithError(0, ErrorLocation{});
        } catch (const StopCalled&) {
        }
        // Runs before the picture source is built and the file is opened, so the new user or limit
        // holds for the entire load.
        if (!prepareChild()) {
            std::_Exit(kSetupFailed);
        }
        NoPageListener listener;
        TextScreen screen(stop, listener);
        platform::PosixPictureSource pictures;
        try {
            loadScreenImage(screen, pictures, stop, name);
            std::_Exit(kLoaded);
        } catch (const StopCalled& stopped) {
            std::_Exit(stopped.errorNumber);
        } catch (...) {
            // Never back into the test runner: the parent runs the other tests.
        }
        std::_Exit(kNoStop);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which no exit status can equal, so a crash shows as a
    // wrong result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Root reads everything, so permission cases run as nobody.
bool becomeOrdinaryUser() {
    constexpr uid_t kNobody = 65534;
    // The group has to change first: once setuid has given up root, setgid would be refused. A
    // process that is not root stays as it is and counts as ready.
    return ::geteuid() != 0 || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

// The next descriptor the child opens would pass its limit.
bool allowNoMoreDescriptors() {
    // open gives the lowest free number, so all numbers below it are taken. With 0, 1 and 2 in use
    // it gives 3; a limit of 3 allows numbers up to 2, and the next open fails with EMFILE.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowestFree < 0) {
        return false;
    }
    ::close(lowestFree);
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(lowestFree);
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

struct PermissionCase {
    const char* name;
    fs::perms directoryPermissions;
    // Set with both possible readers in mind: the child is judged by the others bits when root has
    // turned it into nobody, and by the owner bits when the tests already run as the file's owner.
    fs::perms filePermissions;
    int expected;
};

class PermissionTest : public ScreenImageTest,
                       public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionTest, OpensOnlyWhatMayBeRead) {
    const fs::path pictures = directory_.path() / "pictures";
    // Lets the child pass through the scratch directory. Without it nobody would be stopped here,
    // before the permissions of the case came into play.
    fs::permissions(directory_.path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::create_directory(pictures);
    aFullImage(pictures / "zor1.bin");
    fs::permissions(pictures / "zor1.bin", GetParam().filePermissions);
    // Comes after the file has been made and given its mode, so these steps do not depend on the
    // directory permissions of the case.
    fs::permissions(pictures, GetParam().directoryPermissions);
    const int result = loadInChild((pictures / "zor1.bin").string(), becomeOrdinaryUser);
    // Done before the skip and the check, so the directory is back to plain owner access by the
    // time the fixture goes away.
    fs::permissions(pictures, fs::perms::owner_all);
    if (result == kSetupFailed) {
        GTEST_SKIP() << "cannot run as an ordinary user here";
    }
    EXPECT_EQ(result, GetParam().expected);
}

constexpr auto kEveryone = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
constexpr auto kReadableByAll =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// In the last row others may list the directory but not search it: the name can be seen, yet
// opening the file needs the missing execute bit. That counts as an access error and not as a
// missing file.
const PermissionCase kPermissionCases[] = {
    {"ReadableFile", kEveryone, kReadableByAll, kLoaded},
    {"UnreadableFile", kEveryone, fs::perms::none, kPathFileAccessError},
    {"WriteOnlyFile", kEveryone, fs::perms::others_write | fs::perms::owner_write,
     kPathFileAccessError},
    {"FileInUnsearchableDirectory", fs::perms::owner_all | fs::perms::others_read, kReadableByAll,
     kPathFileAccessError},
};

INSTANTIATE_TEST_SUITE_P(Modes, PermissionTest, ::testing::ValuesIn(kPermissionCases), caseName);

TEST_F(ScreenImageTest, TooManyOpenFilesIsFileNotFound) {
    // Written by the parent, before any limit applies. The file exists and can be read, so
    // kFileNotFound can only come from the lack of a descriptor.
    const std::string name = aFullImage(directory_.path() / "zor1.bin");
    const int result = loadInChild(name, allowNoMoreDescriptors);
    ASSERT_NE(result, kSetupFailed);
    EXPECT_EQ(result, kFileNotFound);
}

// ---- Files other programs hold locked ---------------------------------------------

int fcntlLock(int descriptor, short type) {
    // The struct keyword is needed because the function flock() hides the type of the same name.
    // The zeroed start and length make the lock cover the file from its beginning to its end,
    // however long it is.
    struct flock region {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    // F_SETLK fails at once on a conflict instead of waiting, so the holder can report it rather
    // than hang.
    return ::fcntl(descriptor, F_SETLK, &region);
}

// Another process holding a lock on a file until it is destroyed.
class LockHolder {
  public:
    // Returns once the child has reported, so a load made afterwards meets the lock. The ready
    // pipe carries one byte, y or n, from the child; the release pipe carries nothing, and its
    // closing tells the child to finish. A separate process is needed because fcntl locks do not
    // conflict within one process.
    LockHolder(const std::string& path, int (*takeLock)(int descriptor)) {
        Pipe ready = openPipe();
        Pipe release = openPipe();
        child_ = ::fork();
        if (child_ == 0) {
            // The release end must be closed here too, or the read below never sees the end.
            ready.readEnd = FileDescriptor();
            release.writeEnd = FileDescriptor();
            // Opened after the fork, so the parent has no copy of the descriptor; a flock lock
            // lasts until the last copy is closed. Read and write access is asked for because
            // fcntl needs the one for a read lock and the other for a write lock.
            const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            const char locked = descriptor >= 0 && takeLock(descriptor) == 0 ? 'y' : 'n';
            (void)!::write(ready.writeEnd.get(), &locked, 1);
            char ignored;
            // Returns when the parent closes its end.
            (void)!::read(release.readEnd.get(), &ignored, 1);
            std::_Exit(0);
        }
        // Without this the parent would keep the pipe open itself, and its read below would wait
        // forever if the child died before writing.
        ready.writeEnd = FileDescriptor();
        release.readEnd = FileDescriptor();
        releaseEnd_ = std::move(release.writeEnd);
        char locked = 'n';
        // End of file, a read error and an n all count as not locked.
        locked_ = ::read(ready.readEnd.get(), &locked, 1) == 1 && locked == 'y';
    }
    ~LockHolder() {
        // Must come before the wait: the child ends only when this pipe closes, so the other order
        // would leave each process waiting for the other. After the wait the child is gone and the
        // kernel has dropped its locks.
        releaseEnd_ = FileDescriptor();
        int status = 0;
        ::waitpid(child_, &status, 0);
    }
    // One object owns the child; a copy would wait for the same process a second time.
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool locked() const { return locked_; }

  private:
    pid_t child_ = -1;
    FileDescriptor releaseEnd_;
    bool locked_ = false;
};

struct LockCase {
    const char* name;
    int (*takeLock)(int descriptor);
    int expected;
};

class LockTest : public ScreenImageTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTest, OtherProgramsMayReadButNotWrite) {
    const std::string name = aFullImage(directory_.path() / "zor1.bin");
    {
        // The inner block ends the holder's life before the second load, which shows that the
        // refusal came from the lock and not from the file.
        const LockHolder holder(name, GetParam().takeLock);
        ASSERT_TRUE(holder.locked());
        EXPECT_EQ(load(name), GetParam().expected);
    }
    EXPECT_EQ(load(name), kLoaded) << "once the other program let go";
}

// Linux keeps fcntl and flock locks apart, so a load has to notice both kinds. Exclusive locks
// refuse it and shared ones let it through.
const LockCase kLockCases[] = {
    {"FcntlWriteLock", [](int descriptor) { return fcntlLock(descriptor, F_WRLCK); },
     kPermissionDenied},
    {"FlockExclusive", [](int descriptor) { return ::flock(descriptor, LOCK_EX); },
     kPermissionDenied},
    {"FcntlReadLock", [](int descriptor) { return fcntlLock(descriptor, F_RDLCK); }, kLoaded},
    {"FlockShared", [](int descriptor) { return ::flock(descriptor, LOCK_SH); }, kLoaded},
};

INSTANTIATE_TEST_SUITE_P(Locks, LockTest, ::testing::ValuesIn(kLockCases), caseName);

// ---- Platform errors that cannot be made here --------------------------------------

struct ErrnoCase {
    const char* step;
    // The open mapping takes a second argument, so the tables wrap it in lambdas that fix it. With
    // ENOENT, false gives kFileNotFound and true gives kPathNotFound.
    int (*map)(int errnoValue);
    int errnoValue;
    int expected;
};

TEST(FileErrorsTest, MapsEachStepsErrorsOntoTheReportedNumbers) {
    // The step matters as well as the errno: EACCES is kPathFileAccessError from open but
    // kPermissionDenied from a lock, where POSIX allows either EACCES or EAGAIN for a conflict.
    // ENOLCK from a lock maps to kNoFileError.
    const ErrnoCase cases[] = {
        {"open", [](int e) { return openErrorNumber(e, false); }, ENOMEM, kOutOfMemory},
        {"open", [](int e) { return openErrorNumber(e, false); }, ENOMEDIUM, kDiskNotReady},
        {"open", [](int e) { return openErrorNumber(e, false); }, EMEDIUMTYPE, kDiskMediaError},
        {"open", [](int e) { return openErrorNumber(e, false); }, ENXIO, kDeviceIoError},
        {"open", [](int e) { return openErrorNumber(e, false); }, ENFILE, kFileNotFound},
        {"open", [](int e) { return openErrorNumber(e, false); }, ENAMETOOLONG, kFileNotFound},
        {"open", [](int e) { return openErrorNumber(e, false); }, EAGAIN, kPermissionDenied},
        {"open", [](int e) { return openErrorNumber(e, false); }, EACCES, kPathFileAccessError},
        {"open", [](int e) { return openErrorNumber(e, true); }, ENOENT, kPathNotFound},
        {"lock", lockErrorNumber, EACCES, kPermissionDenied},
        {"lock", lockErrorNumber, EAGAIN, kPermissionDenied},
        {"lock", lockErrorNumber, ENOLCK, kNoFileError},
        {"read", readErrorNumber, EIO, kDeviceIoError},
        {"read", readErrorNumber, ENOMEDIUM, kDiskNotReady},
        {"read", readErrorNumber, EMEDIUMTYPE, kDiskMediaError},
        {"read", readErrorNumber, EINVAL, kBadFileMode},
    };
    for (const ErrnoCase& row : cases) {
        EXPECT_EQ(row.map(row.errnoValue), row.expected)
            << row.step << " failing with errno " << row.errnoValue;
    }
}

// The rows that the situations and the table above leave out.
TEST(FileErrorsTest, MapsTheRemainingRowsOfEachTable) {
    // EOPNOTSUPP and EINVAL from a lock also give kNoFileError, while EBADF gives
    // kPermissionDenied there and kBadFileMode from a read.
    const ErrnoCase cases[] = {
        {"open", [](int e) { return openErrorNumber(e, false); }, ENOENT, kFileNotFound},
        {"open", [](int e) { return openErrorNumber(e, true); }, ENOTDIR, kPathNotFound},
        {"open", [](int e) { return openErrorNumber(e, false); }, EISDIR, kPathFileAccessError},
        {"open", [](int e) { return openErrorNumber(e, false); }, EPERM, kPathFileAccessError},
        {"open", [](int e) { return openErrorNumber(e, false); }, EIO, kDeviceIoError},
        {"open", [](int e) { return openErrorNumber(e, false); }, ENODEV, kDeviceIoError},
        {"open", [](int e) { return openErrorNumber(e, false); }, EMFILE, kFileNotFound},
        {"open", [](int e) { return openErrorNumber(e, false); }, ELOOP, kFileNotFound},
        {"lock", lockErrorNumber, EOPNOTSUPP, kNoFileError},
        {"lock", lockErrorNumber, EINVAL, kNoFileError},
        {"lock", lockErrorNumber, ENOMEM, kOutOfMemory},
        {"lock", lockErrorNumber, EBADF, kPermissionDenied},
        {"read", readErrorNumber, EBADF, kBadFileMode},
        {"read", readErrorNumber, EISDIR, kBadFileMode},
    };
    // EXPECT lets the loop go on after a mismatch, so one run lists all wrong rows, each with its
    // step and errno.
    for (const ErrnoCase& row : cases) {
        EXPECT_EQ(row.map(row.errnoValue), row.expected)
            << row.step << " failing with errno " << row.errnoValue;
    }
}

}  // namespace
}  // namespace morrowg1::console
