// Any text as an art source: it is either a page or an error that points
// into the text, and a page written back as source reads as the same page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/FuzzCheck.h"
#include "tools/picture/ArtSource.h"

namespace {

using namespace morrowg1::console;
using namespace morrowg1::picture;
using morrowg1::fuzz::require;

int lineCount(std::string_view text) {
    int lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const ArtParse parsed = parseArtSource(source);
    if (const auto* error = std::get_if<ArtError>(&parsed)) {
        require(error->line >= 1 && error->line <= lineCount(source) + 1,
                "the error names a line the text does not have");
        require(error->column >= 0, "the error names a column before the line");
        require(!error->message.empty(), "the error says nothing");
        require(!error->describe("fuzz.art").empty(), "the error describes nothing");
        return 0;
    }
    const PageBytes& page = std::get<PageBytes>(parsed);
    const std::string written = writeArtSource(page);
    const ArtParse again = parseArtSource(written);
    require(std::holds_alternative<PageBytes>(again), "the written source does not read back");
    require(std::get<PageBytes>(again) == page, "the written source reads as another page");
    return 0;
}
