// What the server reads of a visitor's bytes beyond libssh and libtelnet:
// keys in chunks of any size through the telnet line-end filter, which
// gives the same keys however the bytes were cut, every CR kept and only
// the LF or NUL right after one dropped; a NAWS payload as a size within
// bounds or none; a terminal type as a terminfo name of safe characters in
// lower case or none.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "server/TelnetInput.h"
#include "server/TerminalTypes.h"

namespace {

using morrowg1::fuzz::FuzzInput;
using morrowg1::fuzz::require;
using namespace morrowg1::server;

constexpr std::size_t kLongestChunk = 300;
constexpr std::size_t kLongestName = 80;

void checkLineEnds(FuzzInput& input) {
    std::string sent;
    std::string keysInChunks;
    TelnetLineEnds chunked;
    while (!input.empty()) {
        const std::string_view chunk = input.text(kLongestChunk);
        if (chunk.empty() && input.flag()) {
            break;
        }
        sent += chunk;
        chunked.take(chunk, keysInChunks);
    }
    std::string keysAtOnce;
    TelnetLineEnds whole;
    whole.take(sent, keysAtOnce);
    require(keysInChunks == keysAtOnce, "the keys depend on how the bytes were cut");
    std::size_t lineEndTails = 0;
    for (std::size_t index = 1; index < sent.size(); ++index) {
        if (sent[index - 1] == '\r' && (sent[index] == '\n' || sent[index] == '\0')) {
            ++lineEndTails;
        }
    }
    require(keysAtOnce.size() + lineEndTails == sent.size(),
            "a byte other than a line end's LF or NUL was dropped, or one of them kept");
    require(std::count(keysAtOnce.begin(), keysAtOnce.end(), '\r') ==
                std::count(sent.begin(), sent.end(), '\r'),
            "a CR was lost");
}

void checkWindowSize(std::string_view payload) {
    const auto size = nawsWindowSize(payload);
    if (size) {
        require(payload.size() == 4, "a size from a payload not four bytes long");
        require(size->rows >= 1 && size->rows <= kLargestWindowSide, "rows out of bounds");
        require(size->columns >= 1 && size->columns <= kLargestWindowSide, "columns out of bounds");
    }
}

void checkTypeName(std::string_view sent) {
    const auto name = terminalTypeName(sent);
    if (!name) {
        return;
    }
    require(!name->empty() && name->size() == sent.size(), "a name of another length");
    require(name->front() != '.', "a name that starts with a dot");
    require(std::all_of(name->begin(), name->end(),
                        [](char c) {
                            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                   c == '_' || c == '.' || c == '+';
                        }),
            "a name with a character terminfo names do not have");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    checkWindowSize(input.text(8));
    checkTypeName(input.text(kLongestName));
    checkLineEnds(input);
    return 0;
}
