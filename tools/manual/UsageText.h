// A program's short help in the usual shape ("Usage: NAME ...", paragraphs,
// "Options:" and its list, "Exit status: ...") laid out as a manual page in
// plain text, for roffPage: the usage line is the SYNOPSIS, a paragraph
// that starts with a label of a word or two ("Keys:") starts the section
// of that name, and the paragraphs before any label are the DESCRIPTION.
#pragma once

#include <string>
#include <string_view>

namespace morrowg1::manual {

// `nameLine` is the NAME section's line, "morrowg1 - what it is".
std::string manualFromUsage(std::string_view usage, std::string_view nameLine);

}  // namespace morrowg1::manual
