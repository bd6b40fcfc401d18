/*
 * Joins one SDL window to the console: the display and the keys are both made from the same
 * window, which this object owns. Opening gives either that object or the text of the error.
 */
#include "window/SdlIntroWindow.h"

#include "window/SdlWindow.h"
#include "window/WindowDisplay.h"
#include "window/WindowKeys.h"

namespace morrowg1::window {

namespace {

class SdlIntroWindow final : public IntroWindow {
  public:
    explicit SdlIntroWindow(std::unique_ptr<SdlWindow> window) : window_(std::move(window)) {}

    std::unique_ptr<console::Display> makeDisplay(console::TextScreen& page,
                                                  console::Clock& clock) override {
        return std::make_unique<WindowDisplay>(*window_, page, clock);
    }

    std::unique_ptr<console::TypedKeys> makeKeys(console::Clock& clock) override {
        return std::make_unique<WindowKeys>(*window_, clock);
    }

  private:
    // WindowDisplay keeps a reference to this window, so this object must outlive the displays it
    // makes.
    std::unique_ptr<SdlWindow> window_;
};

}  // namespace

OpenedWindow openSdlIntroWindow() {
    auto opened = SdlWindow::open();
    if (auto* error = std::get_if<std::string>(&opened)) {
        return std::move(*error);
    }
    return std::make_unique<SdlIntroWindow>(
        std::move(std::get<std::unique_ptr<SdlWindow>>(opened)));
}

}  // namespace morrowg1::window
