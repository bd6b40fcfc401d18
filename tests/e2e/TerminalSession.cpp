/*
 * Ties an emulated screen to a program running in a pseudo-terminal: output reaches the screen
 * while the run pumps, which waitFor and watchFor make it do.
 */
#include "tests/e2e/TerminalSession.h"

namespace morrowg1::e2e {

TerminalSession::TerminalSession(std::string_view shellScreen, const PtyRunOptions& options)
    : screen_(options.rows, options.columns) {
    // Has to precede the run, whose constructor starts the program at once.
    screen_.feed(shellScreen);
    run_ = std::make_unique<PtyRun>(screen_, options);
}

bool TerminalSession::waitFor(const std::function<bool(const console::VirtualTerminal&)>& condition,
                              std::chrono::milliseconds deadline) {
    return run_->waitUntil([&] { return condition(terminal()); }, deadline);
}

void TerminalSession::watchFor(std::chrono::milliseconds duration,
                               const std::function<void(const console::VirtualTerminal&)>& look) {
    run_->waitUntil(
        [&] {
            look(terminal());
            // Never satisfied, so the pumping goes on for the whole duration unless the program
            // ends first.
            return false;
        },
        duration);
}

void TerminalSession::resize(int rows, int columns) {
    resizeEmulator(rows, columns);
    run_->resize(rows, columns);
}

std::string TerminalSession::dump() const {
    std::string text;
    for (int row = 1; row <= terminal().rows(); ++row) {
        text += std::to_string(row) + "|" + terminal().rowText(row) + "\n";
    }
    return text;
}

}  // namespace morrowg1::e2e
