// Text laid out as a manual page lays it out: paragraphs filled to the
// width of a terminal, and terms with their text in a column beside them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morrowg1::picture {

// No line is longer, so that an 80-column terminal never wraps one itself.
inline constexpr std::size_t kManualWidth = 78;

// The words of `text` filled into lines that start `indent` spaces in. A
// '~' stands for a space that no line may end at ("80~x~25").
std::string filledParagraph(std::string_view text, std::size_t indent);

// The term `indent` spaces in and its text from column `textColumn`; a term
// too long for that puts its text on the lines below.
std::string definition(std::string_view term, std::string_view text, std::size_t indent,
                       std::size_t textColumn);

}  // namespace morrowg1::picture
