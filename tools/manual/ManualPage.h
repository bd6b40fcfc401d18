// A program's help, laid out as a manual page in plain text, turned into
// the man(7) source that man renders: so that the manual page is made from
// the help at build time, and says what the help says.
#pragma once

#include <string>
#include <string_view>

namespace morrowg1::manual {

// What the page's first line says of it.
struct PageHeading {
    std::string title;    // MORROWG1-PICTURE
    std::string section;  // 1
    std::string date;     // 2026-12-26
    std::string source;   // morrowg1 1.0.0
    std::string manual;   // User Commands
};

// `text` holds sections: a heading at the line's start, then its body
// indented. In the body, lines at one indent run on as a paragraph; a term
// with two spaces or more before its text is a definition; lines indented
// deeper below a line belong to it, as a subcommand's text belongs to its
// synopsis. The lines of SYNOPSIS stay lines.
std::string roffPage(std::string_view text, const PageHeading& heading);

}  // namespace morrowg1::manual
