// The error stop as the page operations and the image loader see it: it
// reports the error and ends the program, so it never returns.
#pragma once

#include "console/errors/ErrorLocation.h"

namespace morrowg1::console {

class ErrorStop {
  public:
    virtual ~ErrorStop() = default;
    [[noreturn]] virtual void stopWithError(int errorNumber, ErrorLocation where) = 0;
};

}  // namespace morrowg1::console
