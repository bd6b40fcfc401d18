// What a visitor's client says of its terminal, made safe and turned into
// what the console needs: the terminal type as terminfo names it, whether
// the client wants code page 437 bytes, the window's size within bounds,
// and the capabilities that terminfo gives that type.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/interfaces/WindowSize.h"
#include "server/VisitorConsole.h"

namespace morrowg1::server {

// Larger windows are taken as this large: nothing the page needs grows
// with the window, and a hostile size buys nothing.
inline constexpr int kLargestWindowSide = 1000;

// The type in lower case (telnet clients send it in upper case), or none
// when it is empty, too long or has characters no terminfo name has.
std::optional<std::string> terminalTypeName(std::string_view sent);

// ANSI and ANSI-BBS, the types of the BBS world's clients.
bool wantsCodePage437(std::string_view typeName);

// A size of zero is no size: the client did not say.
std::optional<console::WindowSize> windowSizeOf(long rows, long columns);

struct TerminalDescriptionSent {
    std::optional<std::string> typeName = std::nullopt;
    std::optional<std::string> colourTerm = std::nullopt;
    std::optional<console::WindowSize> size = std::nullopt;
    bool codePage437 = false;
};

VisitorTerminal visitorTerminalOf(const TerminalDescriptionSent& sent);

}  // namespace morrowg1::server
