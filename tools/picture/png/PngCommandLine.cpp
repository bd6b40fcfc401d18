#include "tools/picture/png/PngCommandLine.h"

#include <charconv>
#include <optional>
#include <vector>

namespace morrowg1::picture {

namespace {

constexpr std::string_view kUsage =
    "usage: morrowg1-picture png [OPTION]... IN OUT.png\n"
    "Draws the picture IN (a screen image, or art source ending in .art) as the\n"
    "PC's colour text mode showed it: its own 8 x 16 glyphs and 16 colours.\n"
    "\n"
    "  --spacing 8|9  letter spacing in pixels (9, as the VGA's text mode, by\n"
    "                 default; the ninth column repeats the eighth only for\n"
    "                 the line-drawing codes 0xC0-0xDF)\n"
    "  --scale N      each pixel N times across and down, N from 1 to 8 (1)\n"
    "  --aspect       rows repeated so that the picture is 4:3, as the PC's\n"
    "                 monitor showed it; no pixel is blended\n"
    "  --still        one picture even where cells blink; otherwise blinking\n"
    "                 cells make an animated PNG that blinks\n"
    "  --help         this text\n";

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

class Parser {
  public:
    explicit Parser(std::span<const std::string> words) : words_(words) {}

    std::variant<PngCommandLine, PngHelpWanted, std::string> parse() {
        PngCommandLine line;
        std::vector<std::string> files;
        for (index_ = 0; index_ < words_.size(); ++index_) {
            const std::string& word = words_[index_];
            if (word == "--help") {
                return PngHelpWanted{};
            }
            if (word.starts_with("--")) {
                if (auto error = takeOption(word, line.options)) {
                    return *error;
                }
            } else {
                files.push_back(word);
            }
        }
        if (files.size() != 2) {
            return std::string("png takes one input and one output file");
        }
        line.input = files[0];
        line.output = files[1];
        return line;
    }

  private:
    std::optional<std::string> takeOption(const std::string& word, PngPictureOptions& options) {
        if (word == "--aspect") {
            options.raster.pcAspect = true;
        } else if (word == "--still") {
            options.animateBlink = false;
        } else if (word == "--spacing") {
            const auto value = nextNumber();
            if (!value || (*value != 8 && *value != 9)) {
                return std::string("--spacing takes 8 or 9");
            }
            options.raster.letterSpacing = *value;
        } else if (word == "--scale") {
            const auto value = nextNumber();
            if (!value || *value < 1 || *value > raster::kMostScale) {
                return "--scale takes a whole number from 1 to " +
                       std::to_string(raster::kMostScale);
            }
            options.raster.scale = *value;
        } else {
            return "unknown option " + word;
        }
        return std::nullopt;
    }

    std::optional<int> nextNumber() {
        if (index_ + 1 >= words_.size()) {
            return std::nullopt;
        }
        return wholeNumber(words_[++index_]);
    }

    std::span<const std::string> words_;
    std::size_t index_ = 0;
};

}  // namespace

std::variant<PngCommandLine, PngHelpWanted, std::string> parsePngCommandLine(
    std::span<const std::string> words) {
    return Parser(words).parse();
}

std::string_view pngUsage() {
    return kUsage;
}

}  // namespace morrowg1::picture
