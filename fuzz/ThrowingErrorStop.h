// The error stop ends the program; under a fuzzer it throws instead, so the
// run can look at the state the stop was called in and go on.
#pragma once

#include "console/errors/ErrorStop.h"

namespace morrowg1::fuzz {

struct StoppedWithError {
    int errorNumber;
};

class ThrowingErrorStop final : public console::ErrorStop {
  public:
    [[noreturn]] void stopWithError(int errorNumber, console::ErrorLocation) override {
        throw StoppedWithError{errorNumber};
    }
};

}  // namespace morrowg1::fuzz
