// check: whether a file is a screen image the program loads, and what is odd.
#include "tools/picture/Commands.h"
#include "tools/picture/FileAccess.h"
#include "tools/picture/PrintableText.h"
#include "tools/picture/ScreenImageCheck.h"

namespace morrowg1::picture {

int runCheck(const CheckRequest& request, std::ostream& out, Messages& messages) {
    const auto file = readWholeFile(request.input);
    if (const auto* reason = std::get_if<std::string>(&file)) {
        return messages.error(request.input, "cannot read: " + *reason);
    }
    const ImageCheck check = checkScreenImage(std::get<Bytes>(file));
    if (!check.loads) {
        return messages.error(request.input,
                              "not a screen image the program loads: " + check.failure);
    }
    const std::string name = printableText(request.input);
    if (check.oddities.empty()) {
        out << name << ": a screen image the program loads, nothing odd about it\n";
    } else {
        out << name << ": a screen image the program loads, but:\n";
        for (const std::string& oddity : check.oddities) {
            out << name << ": " << oddity << '\n';
        }
    }
    out.flush();
    return kExitSuccess;
}

}  // namespace morrowg1::picture
