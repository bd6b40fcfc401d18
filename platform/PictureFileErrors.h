// The one place where the system's error codes become the error numbers
// that a failed picture file access is reported with.
#pragma once

#include "console/errors/ErrorTexts.h"

namespace morrowg1::platform {

// No failure: the step went through.
inline constexpr int kNoFileError = 0;

// The open, or the fstat and fcntl calls that finish it. ENOENT alone does
// not say whether the file or a directory above it is missing; the caller
// looks, and says so with directoryMissing.
int openErrorNumber(int errnoValue, bool directoryMissing);

// The shared lock taken while the file is open. kNoFileError when the file
// system keeps no locks at all: the file is then read without one.
int lockErrorNumber(int errnoValue);

// A read of the header or of the data that the system refused.
int readErrorNumber(int errnoValue);

}  // namespace morrowg1::platform
