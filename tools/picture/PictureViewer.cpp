#include "tools/picture/PictureViewer.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "console/display/TerminalDisplay.h"
#include "console/display/WindowSequences.h"
#include "console/errors/ErrorStop.h"
#include "console/input/TerminalKeys.h"
#include "console/page/TextScreen.h"
#include "console/rendering/TerminalSequences.h"
#include "tools/picture/PageFitting.h"
#include "tools/picture/PictureScroll.h"

namespace morrowg1::picture {

namespace {

using console::TerminalDisplay;
using console::TerminalKeys;
using console::TextScreen;

// The viewer's only operation places the cursor inside the page.
class UnreachableStop final : public console::ErrorStop {
  public:
    [[noreturn]] void stopWithError(int errorNumber, console::ErrorLocation) override {
        throw std::logic_error("the picture viewer stopped with error " +
                               std::to_string(errorNumber));
    }
};

// The page, its display and its keys, put together as the program puts its
// console together: the display once the page exists, then listening to it.
class TerminalViewer {
  public:
    explicit TerminalViewer(const ViewerSetup& setup)
        : terminal_(setup.display),
          screen_(stop_),
          keys_(setup.keyboard, setup.clock, true),
          // Typed on the display, the keys come mixed with its answers.
          display_(setup.display, setup.clock, setup.capabilities, screen_,
                   &setup.keyboard == &setup.display ? &keys_.keyboard() : nullptr) {
        screen_.listenWith(display_);
    }

    void show(const console::PageBytes& page) {
        // The page starts at the top-left corner whatever the shell left: from
        // row 25 the first operation would scroll the terminal, and with it
        // the shell's output beside the page in a larger window. That
        // operation hides the cursor before the picture comes.
        display_.learnStartCursor();
        screen_.adoptStartCursor(1, 1);
        screen_.placeCursor(1, 1);
        screen_.writePageBytes(0, page);
    }

    // A page of the picture in place of the one shown; the display sends
    // only the cells that differ.
    void replace(const console::PageBytes& page) { screen_.writePageBytes(0, page); }

    // The next key, or none when the keys can no longer come.
    std::optional<console::KeyString> nextKey() {
        std::optional<console::KeyString> key;
        do {
            key = keys_.pollKey(display_);
        } while (key && key->empty());
        return key;
    }

    // ED 2 after the display's own hand-back: the picture goes with the
    // viewer, as a pager's page does, and the shell's prompt comes back on a
    // clean screen with the cursor at the top.
    void handBack() {
        display_.handBack();
        terminal_.write(std::string(console::sequence::kResetAttributes) +
                        std::string(console::sequence::kEraseDisplay));
    }

  private:
    console::Terminal& terminal_;
    UnreachableStop stop_;
    TextScreen screen_;
    TerminalKeys keys_;
    TerminalDisplay display_;
};

}  // namespace

void showPicture(const ViewerSetup& setup, const Picture& picture) {
    TerminalViewer viewer(setup);
    PictureScroll scroll(picture.width, picture.height);
    viewer.show(pageAt(picture, 0, 0));
    for (auto key = viewer.nextKey(); key; key = viewer.nextKey()) {
        const ScrollAction action = scroll.press(*key);
        if (action == ScrollAction::leave) {
            break;
        }
        if (action == ScrollAction::moved) {
            viewer.replace(pageAt(picture, scroll.top(), scroll.left()));
        }
    }
    viewer.handBack();
}

}  // namespace morrowg1::picture
