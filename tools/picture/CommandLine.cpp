#include "tools/picture/CommandLine.h"

#include <algorithm>
#include <string_view>

namespace morrowg1::picture {

namespace {

constexpr std::string_view kFromOption = "--from";
constexpr std::string_view kToOption = "--to";

bool isHelp(std::string_view word) {
    return word == "--help" || word == "-h" || word == "help";
}

// The options a subcommand takes, and the file names after them.
struct Arguments {
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::vector<std::string> files;
};

std::variant<Arguments, UsageError> splitArguments(const std::vector<std::string>& words,
                                                   bool takesTo) {
    Arguments arguments;
    bool optionsEnded = false;
    for (std::size_t index = 1; index < words.size(); ++index) {
        const std::string& word = words[index];
        if (optionsEnded || !word.starts_with("-") || word == "-") {
            arguments.files.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view option = word;
        std::optional<std::string> value;
        if (const auto equals = option.find('='); equals != std::string_view::npos) {
            value = std::string(option.substr(equals + 1));
            option = option.substr(0, equals);
        }
        std::optional<std::string>* slot = nullptr;
        if (option == kFromOption) {
            slot = &arguments.from;
        } else if (option == kToOption && takesTo) {
            slot = &arguments.to;
        } else {
            return UsageError{words[0] + " has no option " + std::string(option)};
        }
        if (!value) {
            if (index + 1 == words.size()) {
                return UsageError{std::string(option) + " needs a format name"};
            }
            value = words[++index];
        }
        *slot = *value;
    }
    return arguments;
}

UsageError wrongFileCount(const std::string& subcommand, std::size_t expected, std::size_t given) {
    const std::string wanted = expected == 1 ? "one file" : "two files, IN and OUT";
    return UsageError{subcommand + " takes " + wanted + ", not " + std::to_string(given)};
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& words) {
    if (words.empty()) {
        return UsageError{"no subcommand given"};
    }
    if (std::any_of(words.begin(), words.end(),
                    [](const std::string& word) { return word == "--help" || word == "-h"; }) ||
        isHelp(words[0])) {
        return HelpRequest{};
    }
    const std::string& subcommand = words[0];
    if (subcommand != "convert" && subcommand != "show" && subcommand != "check") {
        return UsageError{"unknown subcommand " + subcommand};
    }
    const auto split = splitArguments(words, subcommand == "convert");
    if (const auto* error = std::get_if<UsageError>(&split)) {
        return *error;
    }
    const Arguments& arguments = std::get<Arguments>(split);
    if (subcommand == "convert") {
        if (arguments.files.size() != 2) {
            return wrongFileCount(subcommand, 2, arguments.files.size());
        }
        return ConvertRequest{arguments.from, arguments.to, arguments.files[0], arguments.files[1]};
    }
    if (arguments.files.size() != 1) {
        return wrongFileCount(subcommand, 1, arguments.files.size());
    }
    if (subcommand == "show") {
        return ShowRequest{arguments.from, arguments.files[0]};
    }
    if (arguments.from) {
        return UsageError{"check has no option --from: it reads screen image files only"};
    }
    return CheckRequest{arguments.files[0]};
}

}  // namespace morrowg1::picture
