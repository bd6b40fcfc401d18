// A call interrupted by a signal is made again until it gives anything else;
// every other result, failures included, is the caller's at once.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <ostream>
#include <vector>

#include "platform/RetryOnInterrupt.h"
#include "tests/support/CaseName.h"

namespace morrowg1::platform {
namespace {

// What one call of the system gives: its result and, on failure, errno.
struct CallOutcome {
    long result;
    int error;
};

constexpr CallOutcome kInterrupted{-1, EINTR};

struct RetryCase {
    const char* name;
    std::vector<CallOutcome> outcomes;
    std::size_t expectedCalls;
    CallOutcome expected;
};

void PrintTo(const RetryCase& retryCase, std::ostream* out) {
    *out << retryCase.name;
}

class RetryOnInterruptTest : public testing::TestWithParam<RetryCase> {};

TEST_P(RetryOnInterruptTest, CallsAgainOnlyAfterAnInterruption) {
    const RetryCase& retryCase = GetParam();
    std::size_t calls = 0;
    errno = 0;
    const long result = retryOnInterrupt([&] {
        // A helper that called once too often fails here, not past the end.
        const CallOutcome outcome = retryCase.outcomes.at(calls++);
        errno = outcome.error;
        return outcome.result;
    });
    EXPECT_EQ(calls, retryCase.expectedCalls);
    EXPECT_EQ(result, retryCase.expected.result);
    if (result < 0) {
        EXPECT_EQ(errno, retryCase.expected.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RetryOnInterruptTest,
    testing::Values(
        RetryCase{"BytesAtOnce", {{5, 0}}, 1, {5, 0}},
        // End of file, or a poll that timed out: a result, not a failure,
        // whatever errno still holds from an earlier call.
        RetryCase{"ZeroAtOnce", {{0, EINTR}}, 1, {0, EINTR}},
        RetryCase{"InterruptedTwiceThenBytes", {kInterrupted, kInterrupted, {3, 0}}, 3, {3, 0}},
        RetryCase{"AnotherFailureAtOnce", {{-1, EAGAIN}, {3, 0}}, 1, {-1, EAGAIN}},
        RetryCase{"InterruptedThenGone", {kInterrupted, {-1, EIO}, {3, 0}}, 2, {-1, EIO}}),
    console::caseName);

}  // namespace
}  // namespace morrowg1::platform
