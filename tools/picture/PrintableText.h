// Text from files and command lines made safe to print on one line of a
// terminal: a file's bytes quoted in a message, or a name with a line end.
#pragma once

#include <string>
#include <string_view>

namespace morrowg1::picture {

// Well-formed UTF-8 as it is, but control characters (C0, DEL, C1) and bytes
// that are not UTF-8 spelt \xNN, so that nothing moves the cursor, changes
// the colours or ends the line.
std::string printableText(std::string_view text);

// At most `characters` UTF-8 characters of `text`, with "..." when there was
// more.
std::string shortenedText(std::string_view text, std::size_t characters);

}  // namespace morrowg1::picture
