// morrowg1-picture png: a picture file drawn into a PNG file.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace morrowg1::picture {

// The exit status: 0 done, 1 a file could not be read or written, 2 the
// words were wrong. Errors are one line on `errors`.
int runPngCommand(std::span<const std::string> words, std::ostream& output, std::ostream& errors);

}  // namespace morrowg1::picture
