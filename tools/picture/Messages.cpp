/*
 * Writes each message as one line that starts with the tool's name, passing file names and texts
 * through printableText first. The error functions also return the failure status, so a command
 * can report and leave in one statement; warnings return nothing and leave the status alone.
 */
#include "tools/picture/Messages.h"

#include "tools/picture/PrintableText.h"
#include "tools/picture/Usage.h"

namespace morrowg1::picture {

// The flush puts the line out at once, rather than leaving it in the stream's buffer.
int Messages::error(std::string_view file, std::string_view what) {
    out_ << kToolName << ": " << printableText(file) << ": " << printableText(what) << '\n'
         << std::flush;
    return kExitFailure;
}

int Messages::line(std::string_view message) {
    out_ << kToolName << ": " << printableText(message) << '\n' << std::flush;
    return kExitFailure;
}

void Messages::warning(std::string_view file, std::string_view what) {
    out_ << kToolName << ": " << printableText(file) << ": warning: " << printableText(what) << '\n'
         << std::flush;
}

void Messages::warnings(std::string_view file, const std::vector<std::string>& what) {
    for (const std::string& line : what) {
        warning(file, line);
    }
}

}  // namespace morrowg1::picture
