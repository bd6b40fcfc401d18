/*
 * Turns a manual's plain text, with headings at the left edge and indented bodies, into a roff man
 * page. roffPage writes the title line, splits the text into lines with their indents and hands
 * the lines under each heading to itemsOf, which groups them by indent into a tree of items.
 * RoffWriter then walks that tree and appends the man macros. Lines and items are views into the
 * caller's text, so it must stay alive until the finished string is returned.
 */
#include "tools/manual/ManualPage.h"

#include <cstddef>
#include <vector>

namespace morrowg1::manual {

namespace {

struct Line {
    std::size_t indent = 0;
    std::string_view text;  // without the indent
    bool blank() const { return text.empty(); }
};

std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        // The last line may lack a newline, in which case the search result is cut to the text's
        // length; a final newline adds no extra blank line.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // A line of spaces alone ends up with empty text and so counts as blank.
        const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
        lines.push_back({indent, line.substr(indent)});
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// Two spaces anywhere in a line's text make it a definition, so a line of ordinary prose must not
// contain them.
constexpr std::string_view kTermGap = "  ";

// A paragraph, the lines of a synopsis, a definition or a line with the
// deeper lines that belong to it.
struct Item {
    std::vector<std::string_view> lines;  // the paragraph, or the tag
    std::string_view term;                // a definition's
    std::vector<Item> children;
};

using LineRange = std::vector<Line>::const_iterator;

bool runsOn(LineRange line, LineRange end, std::size_t indent) {
    return line != end && !line->blank() && line->indent == indent &&
           line->text.find(kTermGap) == std::string_view::npos;
}

std::vector<Item> itemsOf(LineRange line, LineRange end) {
    std::vector<Item> items;
    while (line != end) {
        if (line->blank()) {
            ++line;
            continue;
        }
        Item item;
        const std::size_t indent = line->indent;
        if (const std::size_t gap = line->text.find(kTermGap); gap != std::string_view::npos) {
            item.term = line->text.substr(0, gap);
            const std::size_t start = line->text.find_first_not_of(' ', gap);
            item.lines.push_back(line->text.substr(start));
            // Continuation lines must line up with the definition's text: "-v  Be loud" at indent
            // 4 has its text at 4 + 4 = 8, and only lines at indent 8 are joined to it.
            const std::size_t textIndent = indent + start;
            for (++line; runsOn(line, end, textIndent); ++line) {
                item.lines.push_back(line->text);
            }
            items.push_back(std::move(item));
            continue;
        }
        // The current line itself passes runsOn, so at least one line is taken and the outer loop
        // always advances.
        for (; runsOn(line, end, indent); ++line) {
            item.lines.push_back(line->text);
        }
        if (line != end && !line->blank() && line->indent > indent) {
            // Blank lines do not end the deeper block; the first line back at this indent or less
            // does. The block starts with a line that has text, so the children are never empty.
            LineRange deeper = line;
            while (deeper != end && (deeper->blank() || deeper->indent > indent)) {
                ++deeper;
            }
            item.children = itemsOf(line, deeper);
            line = deeper;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Text as roff reads it: a backslash printed as one, a hyphen as the
// hyphen-minus that a command line needs, and no line taken for a request.
std::string escaped(std::string_view text) {
    std::string out;
    if (!text.empty() && (text.front() == '.' || text.front() == '\'')) {
        out += "\\&";
    }
    for (const char letter : text) {
        if (letter == '\\') {
            out += "\\e";
        } else if (letter == '-') {
            out += "\\-";
        } else {
            out += letter;
        }
    }
    return out;
}

// Each line is escaped on its own, because after a .br break it starts an output line and a
// leading dot would be read as a request. The closing newline lets the next macro start its own
// line.
std::string joined(const std::vector<std::string_view>& lines, std::string_view between) {
    std::string text;
    for (const std::string_view line : lines) {
        if (!text.empty()) {
            text += between;
        }
        text += escaped(line);
    }
    return text + '\n';
}

class RoffWriter {
  public:
    explicit RoffWriter(bool keepLines) : keepLines_(keepLines) {}

    // The first item of a section follows its heading with no paragraph
    // break of its own.
    void items(const std::vector<Item>& list, bool sectionStart) {
        for (const Item& item : list) {
            this->item(item, sectionStart);
            sectionStart = false;
        }
    }

    std::string text() && { return std::move(out_); }

  private:
    void item(const Item& item, bool sectionStart) {
        if (!item.term.empty()) {
            out_ += ".TP\n" + escaped(item.term) + '\n' + joined(item.lines, " ");
            return;
        }
        if (item.children.empty()) {
            out_ += sectionStart ? "" : ".PP\n";
            out_ += joined(item.lines, keepLines_ ? "\n.br\n" : " ");
            return;
        }
        tagged(item);
    }

    // The tag on its own, the deeper lines indented below it, as a
    // subcommand's synopsis and its text.
    void tagged(const Item& item) {
        // A plain first child becomes the .TP text beside the tag and the rest go into an .RS
        // block. If the first child is a definition or has children itself, the tag becomes a
        // paragraph and all children are indented.
        const Item& first = item.children.front();
        const bool firstIsText = first.term.empty() && first.children.empty();
        out_ += firstIsText ? ".TP\n" : ".PP\n";
        out_ += joined(item.lines, " ");
        if (firstIsText) {
            out_ += joined(first.lines, " ");
        }
        const std::vector<Item> rest(item.children.begin() + (firstIsText ? 1 : 0),
                                     item.children.end());
        if (!rest.empty()) {
            out_ += ".RS\n";
            items(rest, false);
            out_ += ".RE\n";
        }
    }

    bool keepLines_;
    std::string out_;
};

std::string quoted(std::string_view text) {
    return '"' + escaped(text) + '"';
}

}  // namespace

std::string roffPage(std::string_view text, const PageHeading& heading) {
    std::string page = ".TH " + quoted(heading.title) + ' ' + heading.section + ' ' +
                       quoted(heading.date) + ' ' + quoted(heading.source) + ' ' +
                       quoted(heading.manual) + '\n';
    const std::vector<Line> lines = linesOf(text);
    for (auto line = lines.begin(); line != lines.end();) {
        // Indented text before the first heading belongs to no section and is dropped.
        if (line->blank() || line->indent > 0) {
            ++line;
            continue;
        }
        const std::string_view name = line->text;
        auto body = ++line;
        while (line != lines.end() && (line->blank() || line->indent > 0)) {
            ++line;
        }
        page += ".SH " + quoted(name) + '\n';
        // Only a synopsis keeps its line breaks; elsewhere the lines of a paragraph are joined
        // with spaces for roff to fill.
        RoffWriter writer(name == "SYNOPSIS");
        writer.items(itemsOf(body, line), true);
        page += std::move(writer).text();
    }
    return page;
}

}  // namespace morrowg1::manual
