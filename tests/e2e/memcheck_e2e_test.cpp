// The whole intro under valgrind's memcheck, in a pseudo-terminal and driven
// by keys as a person would: no invalid access, no use of an undefined
// value, no leak of any kind, and the run still ends as it should.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/IntroSession.h"

namespace morrowg1::e2e {
namespace {

const std::filesystem::path kValgrind = MORROWG1_VALGRIND;
// Only the caches of libraries that keep them to the end (see the file).
const std::filesystem::path kSuppressions = MORROWG1_MEMCHECK_SUPPRESSIONS;
// Any error, or any leak, still reachable blocks included, ends valgrind
// with this status instead of the program's own.
constexpr int kMemcheckErrorStatus = 99;

TEST_F(PreconditionsTest, TheWholeIntroIsCleanUnderMemcheck) {
    TemporaryDirectory directory;
    const std::filesystem::path log = directory.path() / "memcheck.log";
    Session session(
        {.launcher = {kValgrind.string(), "--tool=memcheck", "--leak-check=full",
                      "--show-leak-kinds=all", "--errors-for-leak-kinds=all",
                      "--error-exitcode=" + std::to_string(kMemcheckErrorStatus),
                      "--suppressions=" + kSuppressions.string(), "--log-file=" + log.string()}});
    pressThroughToTheEnd(session);
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status) << "\n" << fileText(log);
    // The summary shows that memcheck really watched the run to its end.
    EXPECT_NE(fileText(log).find("ERROR SUMMARY: 0 errors"), std::string::npos) << fileText(log);
    EXPECT_TRUE(showsCredits(session.terminal())) << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible());
    expectModesRestored(session.run());
}

}  // namespace
}  // namespace morrowg1::e2e
