/*
 * Turns art source text into the page's bytes and back. For reading, the text is cut into lines,
 * and a cursor moves down them through the header and the glyph, foreground and background blocks;
 * each row is decoded, checked for its shape and then stored cell by cell. The first fault ends
 * the parse with its line and, where one is known, its column. The three blocks fill one page
 * between them, the two colour blocks each setting half of the same attribute byte. Writing walks
 * the blocks in the order the parser expects them.
 */
#include "tools/picture/ArtSource.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "console/page/Cp437.h"
#include "console/page/Utf8.h"
#include "tools/picture/PrintableText.h"

namespace morrowg1::picture {

// The page's layout and its glyph tables, throughout.
using namespace console;

namespace {

// The values index kBlockNames, so the two must stay in the same order.
enum class Block { glyphs, foreground, background };
constexpr std::array<std::string_view, 3> kBlockNames = {"glyphs", "foreground", "background"};
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
// Enough of a wrong line to recognise it by, in an error.
constexpr std::size_t kQuotedCharacters = 24;
constexpr std::uint8_t kNullCode = 0;
constexpr std::uint8_t kNoBreakSpaceCode = 255;

// Appends the pieces in order. A literal followed by "+ std::string" inserts
// at the front of the temporary, which GCC 12 at -O3 mistakes for an
// overlapping copy (-Wrestrict).
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

std::string_view nameOf(Block block) {
    return kBlockNames[static_cast<std::size_t>(block)];
}

// The lines are views into the source, which must outlive them. A newline at the very end adds no
// empty line, but empty lines in between are kept, so that an index plus one is the line number in
// the file. A carriage return before the newline is dropped, so files with either line ending
// parse alike.
std::vector<std::string_view> splitLines(std::string_view source) {
    std::vector<std::string_view> lines;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // Without a newline the rest of the source was the last line, and removing all of it ends
        // the loop.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    }
    return lines;
}

// A '#' counts only as the first character of the line. This is asked only between blocks: inside
// one, a row may well begin with a '#' glyph.
bool isCommentOrBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos || line.starts_with('#');
}

// Strict UTF-8: overlong forms, surrogates and stray bytes are refused, so
// a row never holds a character that an editor would show differently.
std::optional<ArtError> decodeUtf8(std::string_view text, int lineNumber, std::u32string& out) {
    out.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Columns count characters, not bytes: after one two-byte character the next is in column
        // 2.
        const int column = static_cast<int>(out.size()) + 1;
        const std::size_t length = utf8SequenceLength(lead);
        // The length is tested first, so that the span never reaches past the end of the line when
        // a sequence is cut short.
        const std::optional<char32_t> codePoint =
            length == 0 || at + length > text.size()
                ? std::nullopt
                : decodeUtf8Sequence(
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()) + at, length));
        if (!codePoint) {
            return ArtError{lineNumber, column, "the text is not valid UTF-8 here"};
        }
        out.push_back(*codePoint);
        at += length;
    }
    return std::nullopt;
}

std::string codePointName(char32_t codePoint) {
    std::string hex;
    // Four digits up to U+FFFF and six above it: 0x2400 gives U+2400, 0x1F600 gives U+01F600.
    for (int shift = codePoint > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) {
        hex += kHexDigits[(codePoint >> shift) & 0xF];
    }
    return joined({"U+", hex});
}

std::string quoted(char32_t codePoint) {
    return joined({"'", utf8Of(codePoint), "' (", codePointName(codePoint), ")"});
}

std::optional<std::uint8_t> hexValue(char32_t character) {
    if (character >= U'0' && character <= U'9') {
        return static_cast<std::uint8_t>(character - U'0');
    }
    if (character >= U'A' && character <= U'F') {
        return static_cast<std::uint8_t>(character - U'A' + 10);
    }
    if (character >= U'a' && character <= U'f') {
        return static_cast<std::uint8_t>(character - U'a' + 10);
    }
    return std::nullopt;
}

// Gives the cell's code, or the message that explains why there is none. The two special spellings
// are tried before the table, and the real no-break space is caught ahead of it as well, to get a
// message that names the spelling to use.
std::variant<std::uint8_t, std::string> glyphCode(char32_t character) {
    if (character == kNullGlyphSpelling) {
        return kNullCode;
    }
    if (character == kNoBreakSpaceSpelling) {
        return kNoBreakSpaceCode;
    }
    if (character == cp437ToUnicode(kNoBreakSpaceCode)) {
        return "a no-break space cannot be told from a space; write " +
               utf8Of(kNoBreakSpaceSpelling) + " for code 255";
    }
    if (const auto code = unicodeToCp437(character)) {
        return *code;
    }
    return quoted(character) + " is not a code page 437 glyph";
}

class SourceParser {
  public:
    explicit SourceParser(std::string_view source) : lines_(splitLines(source)) {}

    ArtParse parse() {
        // The header must match to the last character and be the very first line; not even a
        // comment may stand above it. An empty source gets the same error.
        if (lines_.empty() || lines_[0] != kArtHeaderLine) {
            return ArtError{
                1, 0, "the first line must be the header '" + std::string(kArtHeaderLine) + "'"};
        }
        next_ = 1;
        for (const Block block : {Block::glyphs, Block::foreground, Block::background}) {
            if (auto error = parseBlock(block)) {
                return *error;
            }
        }
        // Comments and blank lines may follow the last block, but nothing else.
        skipComments();
        if (next_ < lines_.size()) {
            return ArtError{lineNumber(), 0, "unexpected text after the background block"};
        }
        return page_;
    }

  private:
    int lineNumber() const { return static_cast<int>(next_) + 1; }

    void skipComments() {
        while (next_ < lines_.size() && isCommentOrBlank(lines_[next_])) {
            ++next_;
        }
    }

    // Expects next_ at or above the block's name and leaves it just below the block's last row. On
    // an error next_ stays on the faulty line, which is what lineNumber() then reports.
    std::optional<ArtError> parseBlock(Block block) {
        const std::string name(nameOf(block));
        skipComments();
        if (next_ == lines_.size()) {
            return ArtError{lineNumber(), 0, "missing block '" + name + "'"};
        }
        if (lines_[next_] != name) {
            return ArtError{lineNumber(), 0,
                            "expected the block name '" + name + "', found '" +
                                picture::shortenedText(lines_[next_], kQuotedCharacters) + "'"};
        }
        ++next_;
        // Rows must follow each other directly, since a comment or blank line here would be taken
        // for a row.
        for (int row = 1; row <= kPageRows; ++row, ++next_) {
            if (next_ == lines_.size()) {
                return ArtError{lineNumber(), 0,
                                "block '" + name + "' ends after " + std::to_string(row - 1) +
                                    " rows; it needs " + std::to_string(kPageRows)};
            }
            if (auto error = parseRow(block, row)) {
                return error;
            }
        }
        return std::nullopt;
    }

    std::optional<ArtError> parseRow(Block block, int row) {
        const int line = lineNumber();
        if (auto error = decodeUtf8(lines_[next_], line, characters_)) {
            return error;
        }
        // This must come before the loop below, which indexes characters_ for all the columns
        // without a check of its own.
        if (auto error = checkRowShape(line)) {
            return error;
        }
        for (int column = 1; column <= kPageColumns; ++column) {
            if (auto message = storeCell(block, row, column, characters_[column - 1])) {
                return ArtError{line, column, *message};
            }
        }
        return std::nullopt;
    }

    std::optional<ArtError> checkRowShape(int line) const {
        const auto size = static_cast<int>(characters_.size());
        // Only the last character is taken as the marker, so the same character may also be drawn
        // as a glyph within the row.
        if (size == kPageColumns + 1 && characters_.back() == kRowEndMarker) {
            return std::nullopt;
        }
        const std::string marker = joined({"'", utf8Of(kRowEndMarker), "'"});
        if (size > 0 && characters_.back() == kRowEndMarker) {
            // Points at the marker of a short row, or at the first character too many of a long
            // one: 78 cells give column 79, 85 cells give column 81.
            return ArtError{line, std::min(size, kPageColumns + 1),
                            "the row has " + std::to_string(size - 1) +
                                " cells before its end marker " + marker + "; it needs " +
                                std::to_string(kPageColumns)};
        }
        // Points just past the last character, where the row broke off, but never beyond the
        // marker's own place: an empty row gives column 1, 80 cells without a marker give column
        // 81.
        return ArtError{line, std::min(size + 1, kPageColumns + 1),
                        "the row must end with the end marker " + marker + " after " +
                            std::to_string(kPageColumns) + " cells"};
    }

    // Nothing when the cell is stored, else what is wrong with it.
    std::optional<std::string> storeCell(Block block, int row, int column, char32_t character) {
        const std::size_t offset = cellOffset(row, column);
        if (block == Block::glyphs) {
            const auto code = glyphCode(character);
            if (const auto* message = std::get_if<std::string>(&code)) {
                return *message;
            }
            page_[offset] = std::get<std::uint8_t>(code);
            return std::nullopt;
        }
        const auto digit = hexValue(character);
        if (!digit) {
            return quoted(character) + " is not a " + std::string(nameOf(block)) +
                   (block == Block::foreground ? " colour 0-F"
                                               : " digit: 0-7, or 8-F for 0-7 blinking");
        }
        std::uint8_t& attribute = page_[offset + 1];
        // Each colour block replaces its own half and keeps the other. Foreground E makes 0x0E of
        // a zero attribute, and background 9 then makes 0x9E: background 1 with the blink bit.
        attribute = block == Block::foreground
                        ? static_cast<std::uint8_t>((attribute & 0xF0) | *digit)
                        : static_cast<std::uint8_t>((attribute & 0x0F) | (*digit << 4));
        return std::nullopt;
    }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    std::u32string characters_;
    PageBytes page_{};
};

std::string glyphSpelling(std::uint8_t code) {
    if (code == kNullCode) {
        return utf8Of(kNullGlyphSpelling);
    }
    if (code == kNoBreakSpaceCode) {
        return utf8Of(kNoBreakSpaceSpelling);
    }
    return std::string(cp437ToUtf8(code));
}

// The background digit is the attribute's high nibble: background and blink.
char cellSpelling(Block block, Attribute attribute) {
    return kHexDigits[block == Block::foreground ? attribute & 0x0F : attribute >> 4];
}

}  // namespace

// Gives "name:line:column: message", and leaves the column out when it is 0.
std::string ArtError::describe(std::string_view sourceName) const {
    std::string text = joined({sourceName, ":", std::to_string(line)});
    if (column > 0) {
        text += joined({":", std::to_string(column)});
    }
    return joined({text, ": ", message});
}

// The parser's views last only for this call, and the page it returns holds none of them.
ArtParse parseArtSource(std::string_view source) {
    return SourceParser(source).parse();
}

// The explanation at the top is written as '#' lines, and a blank line precedes each block name;
// the parser skips both. The header has no newline of its own, so the text after it begins with
// one.
std::string writeArtSource(const PageBytes& page) {
    std::string source(kArtHeaderLine);
    source += joined({"\n# Each block: 25 rows of 80 cells, every row closed by ",
                      utf8Of(kRowEndMarker), ".\n# glyphs: code page 437 as Unicode; ",
                      utf8Of(kNullGlyphSpelling), " is code 0, ", utf8Of(kNoBreakSpaceSpelling),
                      " is code 255.\n# foreground: 0-F. background: 0-7, or 8-F for 0-7 "
                      "blinking.\n"});
    for (const Block block : {Block::glyphs, Block::foreground, Block::background}) {
        source += joined({"\n", nameOf(block), "\n"});
        for (int row = 1; row <= kPageRows; ++row) {
            for (int column = 1; column <= kPageColumns; ++column) {
                const ScreenCell cell = cellAt(page, cellIndex(row, column));
                if (block == Block::glyphs) {
                    source += glyphSpelling(cell.character);
                } else {
                    source += cellSpelling(block, cell.attribute);
                }
            }
            source += utf8Of(kRowEndMarker) + "\n";
        }
    }
    return source;
}

}  // namespace morrowg1::picture
