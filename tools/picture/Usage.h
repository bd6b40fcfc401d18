// The tool's help, in the shape of a manual page, with the formats that this
// build knows.
#pragma once

#include <string>

#include "tools/picture/FormatRegistry.h"

namespace morrowg1::picture {

inline constexpr const char* kToolName = "morrowg1-picture";

// The whole page, for --help.
std::string manualPage(const FormatRegistry& formats);

// The synopsis alone, after a command line that did not make sense.
std::string synopsis();

}  // namespace morrowg1::picture
