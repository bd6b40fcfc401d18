// An error stop for tests: instead of ending the program it throws, so a test
// can catch the stop and look at what the code under test did up to it.
#pragma once

#include <functional>
#include <utility>

#include "console/errors/ErrorStop.h"

namespace morrowg1::console {

struct StopCalled {
    int errorNumber;
    ErrorLocation where;
};

class ThrowingStop final : public ErrorStop {
  public:
    ThrowingStop() = default;
    // atStop runs at the moment of the stop, before the throw unwinds anything.
    explicit ThrowingStop(std::function<void()> atStop) : atStop_(std::move(atStop)) {}

    [[noreturn]] void stopWithError(int errorNumber, ErrorLocation where) override {
        if (atStop_) {
            atStop_();
        }
        throw StopCalled{errorNumber, where};
    }

  private:
    std::function<void()> atStop_;
};

}  // namespace morrowg1::console
