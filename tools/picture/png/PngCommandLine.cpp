/*
 * Turns the words after "png" into two files and their options, or into a wish for help or an
 * error sentence. One pass sorts the words; an option that needs a value takes it from behind its
 * equals sign or else from the next word, which moves the shared index on. The first bad option or
 * help word ends the pass, so the files are counted only after every word has been accepted.
 */
#include "tools/picture/png/PngCommandLine.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace morrowg1::picture {

namespace {

constexpr int kNarrowSpacing = 8;
constexpr int kVgaSpacing = 9;

// A plain int rather than an optional one: GCC at -O2 takes an optional
// int read after its check for one that may be unset.
bool isWholeNumber(std::string_view text, int& value) {
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text, so "8x" and an empty value both fail.
    return error == std::errc() && stop == end;
}

// One option as given: its name and, for --name=value, the value.
struct OptionWord {
    std::string_view name;
    std::optional<std::string> value;
};

// Cuts at the first equals sign, so "--from=a=b" has the value "a=b". "--scale=" has an empty
// value rather than none, which keeps the next word from being taken. The name views `word`, which
// must outlive it.
OptionWord splitOption(std::string_view word) {
    const auto equals = word.find('=');
    if (equals == std::string_view::npos) {
        return {word, std::nullopt};
    }
    return {word.substr(0, equals), std::string(word.substr(equals + 1))};
}

class Parser {
  public:
    explicit Parser(std::span<const std::string> words) : words_(words) {}

    std::variant<PngCommandLine, PngHelpWanted, std::string> parse() {
        PngCommandLine line;
        std::vector<std::string> files;
        bool optionsEnded = false;
        for (index_ = 0; index_ < words_.size(); ++index_) {
            const std::string& word = words_[index_];
            // A lone "-" counts as a file, and so does anything after "--", even if it starts with
            // a dash.
            if (optionsEnded || !word.starts_with("-") || word == "-") {
                files.push_back(word);
            } else if (word == "--") {
                optionsEnded = true;
            } else if (word == "--help" || word == "-h") {
                return PngHelpWanted{};
            } else if (auto error = takeOption(splitOption(word), line)) {
                return *error;
            }
        }
        if (files.size() != 2) {
            return "png takes two files, IN and OUT, not " + std::to_string(files.size());
        }
        line.input = files[0];
        line.output = files[1];
        return line;
    }

  private:
    std::optional<std::string> takeOption(const OptionWord& option, PngCommandLine& line) {
        const std::string name(option.name);
        if (name == "--aspect" || name == "--still") {
            if (option.value) {
                return name + " takes no value";
            }
            if (name == "--aspect") {
                line.options.raster.pcAspect = true;
            } else {
                line.options.animateBlink = false;
            }
            return std::nullopt;
        }
        // Unknown names are refused before a value is fetched, so they never use up the next word.
        if (name != "--from" && name != "--spacing" && name != "--scale") {
            return "png has no option " + name;
        }
        // The next word is taken whatever it looks like: "--from --still" makes "--still" the
        // format name.
        const std::optional<std::string> value = option.value ? option.value : nextWord();
        if (name == "--from") {
            if (!value) {
                return std::string("--from needs a format name");
            }
            line.from = *value;
            return std::nullopt;
        }
        int number = 0;
        const bool given = value && isWholeNumber(*value, number);
        if (name == "--spacing") {
            if (!given || (number != kNarrowSpacing && number != kVgaSpacing)) {
                return std::string("--spacing takes 8 or 9");
            }
            line.letterSpacing = number;
            return std::nullopt;
        }
        if (!given || number < 1 || number > raster::kMostScale) {
            return "--scale takes a whole number from 1 to " + std::to_string(raster::kMostScale);
        }
        line.options.raster.scale = number;
        return std::nullopt;
    }

    std::optional<std::string> nextWord() {
        if (index_ + 1 >= words_.size()) {
            return std::nullopt;
        }
        // Moving the index here keeps parse() from reading the value again as a file or an option.
        return words_[++index_];
    }

    std::span<const std::string> words_;
    std::size_t index_ = 0;
};

}  // namespace

std::variant<PngCommandLine, PngHelpWanted, std::string> parsePngCommandLine(
    std::span<const std::string> words) {
    return Parser(words).parse();
}

}  // namespace morrowg1::picture
