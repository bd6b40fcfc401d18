// morrowg1-picture png: a picture file drawn into a PNG file.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "tools/picture/FormatRegistry.h"
#include "tools/picture/Messages.h"

namespace morrowg1::picture {

// The words after "png". Help goes to `output`; errors and warnings to
// `messages`, one line each. Returns the exit status.
int runPngCommand(std::span<const std::string> words, const FormatRegistry& formats,
                  std::ostream& output, Messages& messages);

}  // namespace morrowg1::picture
