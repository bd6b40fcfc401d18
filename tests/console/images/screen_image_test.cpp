// The loader on sources of pictures that say what was asked of them: what
// it reads, when it closes, and how the source's failures reach the stop.
// The POSIX source is tested with real files in tests/platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/images/PicturesInMemory.h"
#include "console/images/ScreenImage.h"
#include "tests/support/CaseName.h"
#include "tests/support/HandMadeScreenImage.h"
#include "tests/support/ThrowingStop.h"

namespace morrowg1::console {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A header naming `length` data bytes, then `present` data bytes, each its
// own offset plus 1 (mod 256): never the blank page's bytes.
Bytes imageFile(std::uint16_t length, std::size_t present) {
    Bytes file = HandMadeImageHeader{.length = length}.bytes();
    for (std::size_t i = 0; i < present; ++i) {
        file.push_back(static_cast<std::uint8_t>(i + 1));
    }
    return file;
}

// What the loader did with one file.
struct FileLog {
    // The sizes the loader asked for, not what it got. The log belongs to the source, so it can
    // still be read when the file is gone.
    std::vector<std::size_t> readsAsked;
    bool closed = false;
};

// A file whose reads give its bytes, or a failure at the given read
// (counted from 0), and which notes what it was asked and its closing.
class LoggedFile final : public PictureFile {
  public:
    LoggedFile(Bytes bytes, std::optional<int> failingRead, int failure, FileLog& log)
        : bytes_(std::move(bytes)), failingRead_(failingRead), failure_(failure), log_(log) {}
    // Destroying the file counts as closing it. A copy would mark the log closed at its own end
    // while the original was still open, hence no copies.
    ~LoggedFile() override { log_.closed = true; }
    LoggedFile(const LoggedFile&) = delete;
    LoggedFile& operator=(const LoggedFile&) = delete;

    std::variant<std::size_t, PictureFailure> read(std::span<std::uint8_t> buffer) override {
        // Taken before the push, so the first read is number 0, as failingRead_ counts. An empty
        // failingRead_ equals no number, and then no read fails.
        const auto readNumber = static_cast<int>(log_.readsAsked.size());
        log_.readsAsked.push_back(buffer.size());
        if (failingRead_ == readNumber) {
            return PictureFailure{failure_};
        }
        // Near the end fewer bytes are given than asked, and 0 after the last one. The subtraction
        // can't wrap around, since position_ never grows past the size.
        const std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
        position_ += count;
        return count;
    }

  private:
    Bytes bytes_;
    std::size_t position_ = 0;
    std::optional<int> failingRead_;
    int failure_;
    FileLog& log_;
};

// One file under any name, or a failed open.
class LoggedSource final : public PictureSource {
  public:
    PictureOpening open(std::string_view) override {
        ++opens;
        if (openFailure) {
            return PictureFailure{*openFailure};
        }
        // Each open copies the bytes into a new file that starts at offset 0, while the log is
        // shared and runs on from one open to the next.
        return std::make_unique<LoggedFile>(file, failingRead, readFailure, log);
    }

    Bytes file;
    std::optional<int> openFailure;
    std::optional<int> failingRead;
    int readFailure = 0;
    FileLog log;
    int opens = 0;
};

class LoaderTest : public testing::Test {
  protected:
    // The error number the load stopped with, none when it returned.
    std::optional<int> load(PictureSource& pictures) {
        try {
            loadScreenImage(screen_, pictures, stop_, "zor1.bin");
        } catch (const StopCalled& stopped) {
            return stopped.errorNumber;
        }
        return std::nullopt;
    }

    // The page as it was before, with bytes [0, count) from the data.
    PageBytes pageWithData(std::size_t count) const {
        PageBytes page = pageBefore_;
        for (std::size_t i = 0; i < count; ++i) {
            page[i] = static_cast<std::uint8_t>(i + 1);
        }
        return page;
    }

    std::optional<bool> closedAtStop_;
    LoggedSource source_;
    // The callback has to look at the moment of the stop: the exception that follows destroys the
    // loader's file anyway, so a look afterwards would prove nothing. Members are built in order
    // of declaration, so closedAtStop_ and source_ come before it.
    ThrowingStop stop_{[this] { closedAtStop_ = source_.log.closed; }};
    TextScreen screen_{stop_};
    // Has to follow screen_, from which it is copied before a test touches the page.
    const PageBytes pageBefore_ = screen_.page();
};

// ---- What is read -----------------------------------------------------------

struct ReadCase {
    const char* name;
    std::uint16_t length;
    std::size_t present;
    std::vector<std::size_t> readsAsked;
    std::size_t changedBytes;
    std::optional<int> stop;
};

// Google Test finds this overload and names the row in a failure message rather than dumping its
// bytes.
void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

class LoaderReadTest : public LoaderTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(LoaderReadTest, ReadsTheHeaderThenTheDataAndNothingPastIt) {
    source_.file = imageFile(GetParam().length, GetParam().present);
    EXPECT_EQ(load(source_), GetParam().stop);
    EXPECT_EQ(source_.log.readsAsked, GetParam().readsAsked);
    EXPECT_TRUE(source_.log.closed);
    // Without a stop the callback never runs and closedAtStop_ stays empty.
    if (GetParam().stop) {
        EXPECT_EQ(closedAtStop_, true);
    }
    EXPECT_EQ(screen_.page(), pageWithData(GetParam().changedBytes));
}

// The second read asks for the length in the header, whatever the file holds: 5000 bytes with
// length 100 give a read of 100, and length 0 gives no second read. Length 4100 is read in full,
// but just the 4000 bytes of the page are stored. A file that ends early leaves what came on the
// page, 1000 bytes here, and then stops with kBadFileMode.
const ReadCase kReadCases[] = {
    {"FullPage", 4000, 4000, {7, 4000}, kPageBytes, std::nullopt},
    {"BytesPastTheData", 100, 5000, {7, 100}, 100, std::nullopt},
    {"LengthZero", 0, 4000, {7}, 0, std::nullopt},
    {"PastThePage", 4100, 4100, {7, 4100}, kPageBytes, std::nullopt},
    {"DataEndsEarly", 4000, 1000, {7, 4000}, 1000, kBadFileMode},
    {"NoData", 4000, 0, {7, 4000}, 0, kBadFileMode},
};

INSTANTIATE_TEST_SUITE_P(Files, LoaderReadTest, testing::ValuesIn(kReadCases), caseName);

TEST_F(LoaderTest, AShortHeaderIsBadFileModeWithNoSecondRead) {
    source_.file = imageFile(4000, 0);
    source_.file.resize(6);
    EXPECT_EQ(load(source_), kBadFileMode);
    EXPECT_EQ(source_.log.readsAsked, (std::vector<std::size_t>{7}));
    EXPECT_EQ(screen_.page(), pageWithData(0));
}

// ---- The source's failures ----------------------------------------------------

struct FailureCase {
    const char* name;
    std::optional<int> openFailure;
    std::optional<int> failingRead;
    // For a failed read this is also the number the source is given to fail with; for a failed
    // open it repeats openFailure.
    int failure;
    // The failing read counts too: DataReadFails fails at read number 1, so two reads are noted.
    std::size_t readsAsked;
};

void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

class LoaderFailureTest : public LoaderTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(LoaderFailureTest, StopsWithTheSourcesNumberAfterTheFileIsClosed) {
    source_.file = imageFile(4000, 4000);
    source_.openFailure = GetParam().openFailure;
    source_.failingRead = GetParam().failingRead;
    source_.readFailure = GetParam().failure;
    EXPECT_EQ(load(source_), GetParam().failure);
    EXPECT_EQ(source_.log.readsAsked.size(), GetParam().readsAsked);
    EXPECT_EQ(screen_.page(), pageWithData(0));
    if (!GetParam().openFailure) {
        EXPECT_EQ(closedAtStop_, true);
    }
}

const FailureCase kFailureCases[] = {
    {"OpenNotFound", kFileNotFound, std::nullopt, kFileNotFound, 0},
    {"OpenLocked", kPermissionDenied, std::nullopt, kPermissionDenied, 0},
    {"HeaderReadFails", std::nullopt, 0, kDiskNotReady, 1},
    {"DataReadFails", std::nullopt, 1, kDeviceIoError, 2},
};

INSTANTIATE_TEST_SUITE_P(Failures, LoaderFailureTest, testing::ValuesIn(kFailureCases), caseName);

TEST_F(LoaderTest, ReportsTheLocationOfTheCall) {
    source_.openFailure = kFileNotFound;
    // Passed on explicitly, so the expected location is this line and not that of the call below.
    const std::source_location caller = std::source_location::current();
    try {
        loadScreenImage(screen_, source_, stop_, "zor1.bin", caller);
        FAIL() << "a missing file loaded";
    } catch (const StopCalled& stopped) {
        EXPECT_EQ(stopped.where, ErrorLocation::of(caller));
    }
}

// ---- Pictures in memory ---------------------------------------------------------

TEST_F(LoaderTest, PicturesInMemoryAreFoundInAnyLetterCase) {
    PicturesInMemory pictures;
    pictures.add("Zor1.Bin", imageFile(2000, 2000));
    EXPECT_EQ(load(pictures), std::nullopt);
    EXPECT_EQ(screen_.page(), pageWithData(2000));
}

TEST_F(LoaderTest, PicturesInMemoryLoadTheSameEachTime) {
    PicturesInMemory pictures;
    pictures.add("zor1.bin", imageFile(100, 100));
    ASSERT_EQ(load(pictures), std::nullopt);
    // Wipes the first load's result, so that the check can pass only if the second load wrote the
    // page again. Offset 99 must then hold 100, not a space.
    screen_.writePageBytes(0, Bytes(kPageBytes, ' '));
    ASSERT_EQ(load(pictures), std::nullopt);
    EXPECT_EQ(screen_.page()[99], 100) << "the second open starts from the first byte";
}

TEST_F(LoaderTest, PicturesInMemoryKeepWhatTheirFilesAreMadeOf) {
    PicturesInMemory pictures;
    pictures.add("zor1.bin", imageFile(100, 100));
    // This file has 50 of its 100 bytes, so kBadFileMode shows that it was the one opened; the
    // first would have loaded. Its name differs from the first in letter case, and so does the one
    // given to remove.
    pictures.add("ZOR1.BIN", imageFile(100, 50));
    EXPECT_EQ(load(pictures), kBadFileMode) << "the later file replaced the first";
    pictures.remove("Zor1.bin");
    EXPECT_EQ(load(pictures), kFileNotFound);
}

}  // namespace
}  // namespace morrowg1::console
