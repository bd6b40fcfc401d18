// A picture that cannot be loaded, as the user sees the stop: the report's
// message and the exit status, through the console the program owns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "console/Console.h"
#include "console/display/NoDisplay.h"
#include "console/errors/ProgramExit.h"
#include "console/input/RedirectedKeys.h"
#include "console/report/LineReport.h"
#include "platform/PosixPictureSource.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TemporaryDirectory.h"

namespace morrowg1::console {
namespace {

namespace fs = std::filesystem;

struct FailureCase {
    const char* name;
    std::function<std::string(const fs::path& directory)> makeName;
    // Goes into a regular expression as it stands, so a message must keep clear of characters with
    // a special meaning there, such as a dot or a bracket.
    const char* message;
};

const FailureCase kFailures[] = {
    {"MissingFile", [](const fs::path& directory) { return (directory / "zor2.bin").string(); },
     "File not found"},
    {"MissingDirectory",
     [](const fs::path& directory) { return (directory / "gone" / "zor2.bin").string(); },
     "Path not found"},
    {"Directory",
     [](const fs::path& directory) {
         fs::create_directory(directory / "zor2.bin");
         return (directory / "zor2.bin").string();
     },
     "Path/File access error"},
    {"Fifo",
     [](const fs::path& directory) {
         ::mkfifo((directory / "zor2.bin").c_str(), 0600);
         // Nobody writes to this pipe, and a plain open for reading would wait for a writer; the
         // case ends only if the pipe is refused without such a wait.
         return (directory / "zor2.bin").string();
     },
     "Path/File access error"},
    {"ShortHeader",
     [](const fs::path& directory) {
         writeFile(directory / "zor2.bin", "\xFD\x00\xB8");
         return (directory / "zor2.bin").string();
     },
     "Bad file mode"},
    {"ShortData",
     [](const fs::path& directory) {
         // The length 7 keeps the zero bytes, at which the literal alone would end. The header's
         // last two bytes, A0 0F, give 0x0FA0 = 4000 data bytes, low byte first, but two follow.
         writeFile(directory / "zor2.bin", std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) + "ab");
         return (directory / "zor2.bin").string();
     },
     "Bad file mode"},
};

class ImageFailureReportTest : public testing::TestWithParam<FailureCase> {
  protected:
    TemporaryDirectory directory_;
};

TEST_P(ImageFailureReportTest, ReportsTheErrorAndExitsWithStatusOne) {
    FakeClock clock;
    ScriptedInput keys(clock, true);
    StringOutput output;
    platform::PosixPictureSource pictures;
    // The clock, keys and output are declared before the console, so they outlive it; the
    // display's lambda holds the clock by reference.
    Console console(ConsoleParts{
        .makeDisplay = [&clock](TextScreen&) { return std::make_unique<NoDisplay>(clock); },
        .keys = std::make_unique<RedirectedKeys>(keys),
        .pictures = pictures,
        .errorReport = std::make_unique<LineReport>(output),
    });
    const std::string name = GetParam().makeName(directory_.path());
    // Stays -1 if the load returns without a stop, so that the status check fails then.
    int status = -1;
    try {
        console.loadScreenImage(name);
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    EXPECT_EQ(status, kErrorExitStatus);
    // The address depends on where the load was called, so its form is checked, not its value:
    // four hex digits, a colon and four more.
    EXPECT_THAT(output.text, testing::MatchesRegex(std::string("\r\n") + GetParam().message +
                                                   " in module MORROWG1 at address "
                                                   "[0-9A-F]{4}:[0-9A-F]{4}\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Failures, ImageFailureReportTest, testing::ValuesIn(kFailures), caseName);

}  // namespace
}  // namespace morrowg1::console
