#include "server/TerminalTypes.h"

#include <algorithm>
#include <cctype>

#include "platform/CapabilityDetection.h"
#include "platform/TerminfoEntry.h"

namespace morrowg1::server {

namespace {

constexpr std::size_t kLongestTypeName = 64;
constexpr int kPcRows = 25;
constexpr int kPcColumns = 80;

bool typeNameCharacter(char character) {
    const auto byte = static_cast<unsigned char>(character);
    return std::isalnum(byte) != 0 || character == '-' || character == '_' || character == '.' ||
           character == '+';
}

}  // namespace

std::optional<std::string> terminalTypeName(std::string_view sent) {
    if (sent.empty() || sent.size() > kLongestTypeName || sent.front() == '.' ||
        !std::all_of(sent.begin(), sent.end(), typeNameCharacter)) {
        return std::nullopt;
    }
    std::string name(sent);
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return name;
}

bool wantsCodePage437(std::string_view typeName) {
    return typeName == "ansi" || typeName == "ansi-bbs";
}

std::optional<console::WindowSize> windowSizeOf(long rows, long columns) {
    if (rows <= 0 || columns <= 0) {
        return std::nullopt;
    }
    return console::WindowSize{static_cast<int>(std::min<long>(rows, kLargestWindowSide)),
                               static_cast<int>(std::min<long>(columns, kLargestWindowSide))};
}

VisitorTerminal visitorTerminalOf(const TerminalDescriptionSent& sent) {
    const char* type = sent.typeName ? sent.typeName->c_str() : nullptr;
    platform::TerminalDescription description{
        .colourTerm = sent.colourTerm ? sent.colourTerm->c_str() : nullptr,
        .terminalType = type,
        .terminfo = platform::readTerminfoEntry(type),
    };
    // A client that does not say is taken to have the PC's own screen.
    VisitorTerminal terminal{
        .capabilities = platform::capabilitiesOf(description),
        .size = sent.size.value_or(console::WindowSize{kPcRows, kPcColumns}),
    };
    terminal.capabilities.codePage437 = sent.codePage437;
    return terminal;
}

}  // namespace morrowg1::server
