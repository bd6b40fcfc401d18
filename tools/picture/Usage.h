// The tool's help, in the shape of a manual page, with the formats that this
// build knows: the whole manual, and one page for each subcommand.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/picture/CommandLine.h"
#include "tools/picture/FormatRegistry.h"

namespace morrowg1::picture {

inline constexpr const char* kToolName = "morrowg1-picture";

// The whole manual, for --help.
std::string manualPage(const FormatRegistry& formats);

// One subcommand's page, for SUBCOMMAND --help.
std::string subcommandPage(Subcommand subcommand, const FormatRegistry& formats);

// The tool's name and version, for --version, as morrowg1 --version gives its own.
std::string versionLine();

// The synopsis alone, for a command line without a subcommand.
std::string synopsis();

// A usage error's sentence with the help that tells how the command line
// goes: the subcommand's page where there is one.
std::string withHelpPointer(std::string_view message, std::optional<Subcommand> subcommand);

}  // namespace morrowg1::picture
