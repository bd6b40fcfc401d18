/*
 * Lays out text by splitting it at spaces and putting the words back together into lines of at
 * most kManualWidth characters, unless a single word is longer. Both public functions prepare the
 * start of the first line and leave the rest to fill. Each result ends with a newline, so results
 * can be joined one after another.
 */
#include "tools/picture/ManualText.h"

#include <vector>

namespace morrowg1::picture {

namespace {

constexpr char kUnbreakableSpace = '~';

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t begin = text.find_first_not_of(' ', start);
        if (begin == std::string_view::npos) {
            break;
        }
        // The last word has no space after it; find then gives npos, which the minimum turns into
        // the end of the text.
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        words.push_back(text.substr(begin, end - begin));
        start = end;
    }
    return words;
}

// The lines after the first start at `indent`; the first is `firstLine`
// already, which the words continue.
std::string fill(std::string firstLine, std::string_view text, std::size_t indent) {
    std::string out;
    std::string line = std::move(firstLine);
    // The line may already hold an indent or a term, but no word yet. The first word therefore
    // goes in without a space before it and is never wrapped, so an overlong word cannot cause an
    // endless run of empty lines.
    bool lineHasWords = false;
    for (const std::string_view word : wordsOf(text)) {
        // The 1 is the space before the word: a line of 70 takes a word of 7 to reach 78, while a
        // word of 8 starts the next line.
        if (lineHasWords && line.size() + 1 + word.size() > kManualWidth) {
            out += line + '\n';
            line.assign(indent, ' ');
            lineHasWords = false;
        }
        if (lineHasWords) {
            line += ' ';
        }
        for (const char letter : word) {
            // The swap happens after splitting, so "80~x~25" stays one word, and it is one
            // character for one, so the width measured above holds.
            line += letter == kUnbreakableSpace ? ' ' : letter;
        }
        lineHasWords = true;
    }
    return out + line + '\n';
}

}  // namespace

std::string filledParagraph(std::string_view text, std::size_t indent) {
    return fill(std::string(indent, ' '), text, indent);
}

std::string definition(std::string_view term, std::string_view text, std::size_t indent,
                       std::size_t textColumn) {
    std::string first(indent, ' ');
    first += term;
    // At least two spaces must part term and text. With indent 2 and text column 20, a term of 16
    // characters still fits; one of 17 gets a line of its own.
    if (first.size() + 2 > textColumn) {
        return first + '\n' + filledParagraph(text, textColumn);
    }
    first.resize(textColumn, ' ');
    return fill(std::move(first), text, textColumn);
}

}  // namespace morrowg1::picture
