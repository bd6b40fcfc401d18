/*
 * Turns the words of the command line into one request or a usage error, without opening a file.
 * The first word must be the subcommand, so the caller leaves out the program's own name. Help is
 * looked for first, then the version, then the subcommand; png gets its words as they are, while
 * the others have their options split from their file names and the names counted.
 */
#include "tools/picture/CommandLine.h"

#include <algorithm>
#include <array>
#include <utility>

namespace morrowg1::picture {

namespace {

constexpr std::string_view kFromOption = "--from";
constexpr std::string_view kToOption = "--to";
constexpr std::string_view kVersionOption = "--version";

// Serves both directions, nameOf and subcommandNamed, so a new subcommand needs its entry here to
// be recognised.
constexpr std::array<std::pair<Subcommand, std::string_view>, 4> kSubcommandNames = {{
    {Subcommand::convert, "convert"},
    {Subcommand::show, "show"},
    {Subcommand::png, "png"},
    {Subcommand::check, "check"},
}};

bool isHelpOption(std::string_view word) {
    return word == "--help" || word == "-h";
}

// A --help anywhere before a "--" that ends the options.
bool asksForHelp(const std::vector<std::string>& words) {
    // Without a "--" the search covers all the words. In "show -- --help" the last word is a file
    // name and asks for nothing.
    const auto optionsEnd = std::find(words.begin(), words.end(), "--");
    return std::any_of(words.begin(), optionsEnd, isHelpOption);
}

// The options a subcommand takes, and the file names after them.
struct Arguments {
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::vector<std::string> files;
};

// Options and file names may be mixed in any order until a "--". The first word is the subcommand
// and is skipped.
std::variant<Arguments, UsageError> splitArguments(const std::vector<std::string>& words,
                                                   Subcommand subcommand) {
    Arguments arguments;
    bool optionsEnded = false;
    for (std::size_t index = 1; index < words.size(); ++index) {
        const std::string& word = words[index];
        // A lone "-" counts as a file name, not as an option.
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
        // Cuts at the first equals sign: "--from=x" carries its value along, while "--from x"
        // leaves value empty, to be taken from the next word.
        if (const auto equals = option.find('='); equals != std::string_view::npos) {
            value = std::string(option.substr(equals + 1));
            option = option.substr(0, equals);
        }
        std::optional<std::string>* slot = nullptr;
        if (option == kFromOption && subcommand != Subcommand::check) {
            slot = &arguments.from;
        } else if (option == kToOption && subcommand == Subcommand::convert) {
            slot = &arguments.to;
        } else {
            return UsageError{words[0] + " has no option " + std::string(option), subcommand};
        }
        if (!value) {
            if (index + 1 == words.size()) {
                return UsageError{std::string(option) + " needs a format name", subcommand};
            }
            // Moves the index on, so that the loop does not see the value again as a file name.
            // The word is taken even if it begins with a dash, and when an option is repeated the
            // last value stays.
            value = words[++index];
        }
        *slot = *value;
    }
    return arguments;
}

UsageError wrongFileCount(Subcommand subcommand, std::size_t given) {
    const std::string wanted =
        subcommand == Subcommand::convert ? "two files, IN and OUT" : "one file";
    return UsageError{
        std::string(nameOf(subcommand)) + " takes " + wanted + ", not " + std::to_string(given),
        subcommand};
}

Command helpFor(const std::vector<std::string>& words) {
    if (words.size() < 2) {
        return HelpRequest{};
    }
    if (words.size() > 2) {
        return UsageError{"help takes at most the name of one subcommand", std::nullopt};
    }
    const auto subcommand = subcommandNamed(words[1]);
    if (!subcommand) {
        return UsageError{"there is no subcommand " + words[1], std::nullopt};
    }
    return HelpRequest{subcommand};
}

}  // namespace

// Gives an empty name for a value that is not in the table.
std::string_view nameOf(Subcommand subcommand) {
    for (const auto& [known, name] : kSubcommandNames) {
        if (known == subcommand) {
            return name;
        }
    }
    return {};
}

std::optional<Subcommand> subcommandNamed(std::string_view name) {
    for (const auto& [subcommand, known] : kSubcommandNames) {
        if (known == name) {
            return subcommand;
        }
    }
    return std::nullopt;
}

Command parseCommandLine(const std::vector<std::string>& words) {
    if (words.empty()) {
        return UsageError{"no subcommand given", std::nullopt};
    }
    if (words[0] == "help") {
        return helpFor(words);
    }
    const std::optional<Subcommand> subcommand = subcommandNamed(words[0]);
    // Comes before the unknown subcommand is refused, so "--help" alone, or after a word that is
    // no subcommand, asks for the general help, and "show --help" for that of show.
    if (asksForHelp(words)) {
        return HelpRequest{subcommand};
    }
    if (words[0] == kVersionOption) {
        return words.size() == 1 ? Command{VersionRequest{}}
                                 : UsageError{"--version takes nothing after it", std::nullopt};
    }
    if (!subcommand) {
        return UsageError{"unknown subcommand " + words[0], std::nullopt};
    }
    // Must come before splitArguments, which would refuse any option that is not its own.
    if (*subcommand == Subcommand::png) {
        return PngRequest{{words.begin() + 1, words.end()}};
    }
    const auto split = splitArguments(words, *subcommand);
    if (const auto* error = std::get_if<UsageError>(&split)) {
        return *error;
    }
    const Arguments& arguments = std::get<Arguments>(split);
    const std::size_t wanted = *subcommand == Subcommand::convert ? 2 : 1;
    // The accesses to files below rely on this count.
    if (arguments.files.size() != wanted) {
        return wrongFileCount(*subcommand, arguments.files.size());
    }
    switch (*subcommand) {
        case Subcommand::convert:
            return ConvertRequest{arguments.from, arguments.to, arguments.files[0],
                                  arguments.files[1]};
        case Subcommand::show:
            return ShowRequest{arguments.from, arguments.files[0]};
        // Only check is left here, since png has returned above.
        default:
            return CheckRequest{arguments.files[0]};
    }
}

}  // namespace morrowg1::picture
