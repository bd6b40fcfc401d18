// The tool's subcommands. Each reports through Messages and returns the
// exit status.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "tools/picture/CommandLine.h"
#include "tools/picture/FormatRegistry.h"
#include "tools/picture/Messages.h"

namespace morrowg1::picture {

// A picture read from a file in the format named, or else the one its name
// and content tell; nothing when it cannot be, the error reported.
std::optional<Picture> loadPicture(const std::string& path, const PictureFormat* format,
                                   const FormatRegistry& formats, Messages& messages);

// Reads `input` in the format `from` (null: the one its name and content
// tell) and writes it to `output` as `to`: the work of convert and png.
int convertFile(const std::string& input, const PictureFormat* from, const PictureFormat& to,
                const std::string& output, const FormatRegistry& formats, Messages& messages);

int runConvert(const ConvertRequest& request, const FormatRegistry& formats, Messages& messages);
// The verdict goes to `out`, one line for each finding; a verdict that
// cannot be written is a failure.
int runCheck(const CheckRequest& request, const FormatRegistry& formats, std::ostream& out,
             Messages& messages);
int runShow(const ShowRequest& request, const FormatRegistry& formats, Messages& messages);

}  // namespace morrowg1::picture
