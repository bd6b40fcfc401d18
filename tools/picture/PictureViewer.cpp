#include "tools/picture/PictureViewer.h"

#include <optional>
#include <string>

#include "console/display/Pacing.h"
#include "console/keys/Keyboard.h"
#include "console/rendering/Presenter.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::picture {

namespace {

using console::CursorPlacement;
using console::Presenter;

// ED 2: the picture goes with the viewer, as a pager's page does, and the
// shell's prompt comes back on a clean screen.
constexpr std::string_view kEraseDisplay = "\x1b[2J";

}  // namespace

void showUntilKey(const ViewerSetup& setup, const console::PageBytes& page) {
    Presenter presenter(setup.capabilities);
    console::Pacing pacing(setup.clock);
    console::Keyboard keyboard(setup.keys, setup.clock);
    presenter.bytesChanged(0, console::kPageBytes);
    const bool blinking = Presenter::anyCellBlinks(page);
    while (!keyboard.hasKey() && !keyboard.ended()) {
        if (setup.display.takeRepaintRequest()) {
            presenter.invalidate();
        }
        const std::string frame = presenter.frame(page, pacing.blinkVisible(), std::nullopt);
        if (!frame.empty()) {
            setup.display.write(frame);
        }
        // The page stays still: only blinking cells change, at their phase;
        // a resize wakes the wait to repaint.
        keyboard.waitForKeys(blinking ? std::optional(pacing.nextBlinkChange()) : std::nullopt);
    }
    setup.display.write(std::string(console::sequence::kResetAttributes) +
                        std::string(kEraseDisplay) + Presenter::handBack(CursorPlacement{1, 1}));
}

}  // namespace morrowg1::picture
