#include "tools/manual/UsageText.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <vector>

namespace morrowg1::manual {

namespace {

constexpr std::string_view kBodyIndent = "    ";
constexpr std::string_view kUsagePrefix = "Usage: ";

std::vector<std::string_view> paragraphsOf(std::string_view text) {
    std::vector<std::string_view> paragraphs;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find("\n\n"), text.size());
        if (end > 0) {
            paragraphs.push_back(text.substr(0, end));
        }
        text.remove_prefix(std::min(end + 2, text.size()));
    }
    return paragraphs;
}

// "Exit status" of "Exit status: 0 after ...": one or two words, capital
// first, before a colon that ends the line or a space follows.
std::optional<std::string_view> labelOf(std::string_view paragraph) {
    const std::size_t colon = paragraph.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isupper(static_cast<unsigned char>(paragraph.front()))) {
        return std::nullopt;
    }
    const std::string_view label = paragraph.substr(0, colon);
    const bool words = std::all_of(label.begin(), label.end(), [](char letter) {
        return std::isalpha(static_cast<unsigned char>(letter)) || letter == ' ';
    });
    const bool ends = colon + 1 == paragraph.size() || paragraph[colon + 1] == ' ' ||
                      paragraph[colon + 1] == '\n';
    // A label is a word or two; more is a sentence with a colon in it.
    const bool fewWords = std::count(label.begin(), label.end(), ' ') <= 1;
    if (!words || !ends || !fewWords) {
        return std::nullopt;
    }
    return label;
}

std::string heading(std::string_view label) {
    std::string text(label);
    std::transform(text.begin(), text.end(), text.begin(), [](char letter) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    });
    return text + '\n';
}

// Every line of the paragraph indented as a section's body.
std::string body(std::string_view paragraph) {
    std::string text;
    while (!paragraph.empty()) {
        const std::size_t end = std::min(paragraph.find('\n'), paragraph.size());
        text += std::string(kBodyIndent) + std::string(paragraph.substr(0, end)) + '\n';
        paragraph.remove_prefix(std::min(end + 1, paragraph.size()));
    }
    return text;
}

std::string withoutLeadingSpaces(std::string_view text) {
    return std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

// The usage line with the lines indented below it that continue it, as one
// line; what follows in its paragraph is the start of the description.
std::string synopsis(std::string_view& paragraph) {
    std::string line;
    do {
        const std::size_t end = std::min(paragraph.find('\n'), paragraph.size());
        line += (line.empty() ? "" : " ") + withoutLeadingSpaces(paragraph.substr(0, end));
        paragraph.remove_prefix(std::min(end + 1, paragraph.size()));
    } while (paragraph.starts_with(' '));
    return heading("SYNOPSIS") + std::string(kBodyIndent) + line + '\n';
}

// A paragraph of indented terms, each with its text: a list of options.
bool isOptionList(std::string_view paragraph) {
    return paragraph.starts_with("  -") && paragraph.find("  ", 3) != std::string_view::npos;
}

}  // namespace

std::string manualFromUsage(std::string_view usage, std::string_view nameLine) {
    std::string text = heading("NAME") + body(nameLine);
    std::string section;
    for (std::string_view paragraph : paragraphsOf(usage)) {
        text += '\n';
        if (paragraph.starts_with(kUsagePrefix)) {
            paragraph.remove_prefix(kUsagePrefix.size());
            text += synopsis(paragraph);
            if (paragraph.empty()) {
                continue;
            }
            text += '\n';
        }
        if (const auto label = labelOf(paragraph)) {
            paragraph.remove_prefix(label->size() + 1);
            const std::size_t firstLineEnd = std::min(paragraph.find('\n'), paragraph.size());
            std::string firstLine = withoutLeadingSpaces(paragraph.substr(0, firstLineEnd));
            if (!firstLine.empty()) {
                // A sentence of its own once its label is the heading.
                firstLine.front() =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(firstLine.front())));
            }
            paragraph.remove_prefix(std::min(firstLineEnd + 1, paragraph.size()));
            section = heading(*label);
            text += section;
            if (!firstLine.empty()) {
                // The label's own line runs on with the rest of its paragraph.
                text += std::string(kBodyIndent) + firstLine + '\n';
            }
            text += body(paragraph);
            continue;
        }
        // Options listed without a label of their own are the OPTIONS.
        const std::string unlabelled =
            isOptionList(paragraph) ? heading("OPTIONS") : heading("DESCRIPTION");
        if (section.empty() || (unlabelled != section && isOptionList(paragraph))) {
            section = unlabelled;
            text += section;
        }
        text += body(paragraph);
    }
    return text;
}

}  // namespace morrowg1::manual
