// One visitor's own intro: a console with the real terminal display and
// keys, run in a fibre of its own over two buffers that the event loop fills
// with the visitor's bytes and empties towards them. The fibre gives the
// thread back whenever the intro sleeps or waits for a key.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/images/PictureSource.h"
#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"
#include "console/interfaces/WindowSize.h"
#include "console/rendering/TerminalCapabilities.h"
#include "server/Fibre.h"

namespace morrowg1::server {

struct VisitorTerminal {
    console::TerminalCapabilities capabilities = {};
    // None: the client did not say; the page is then taken to fit.
    std::optional<console::WindowSize> size = std::nullopt;
};

class VisitorConsole final : private console::Terminal, private console::Clock {
  public:
    // Keys typed ahead beyond this are dropped, as a full keyboard buffer
    // dropped them.
    static constexpr std::size_t kInputCapacity = 4096;

    VisitorConsole(const VisitorTerminal& terminal, console::PictureSource& pictures,
                   std::size_t stackBytes);
    ~VisitorConsole() override;
    VisitorConsole(const VisitorConsole&) = delete;
    VisitorConsole& operator=(const VisitorConsole&) = delete;

    // From the event loop.
    void bytesArrived(std::string_view bytes);
    void resized(console::WindowSize size);
    // The visitor is gone: whatever the intro still writes goes nowhere.
    void hangUp();
    // The intro is to end now, its last frame and the hand-back still sent.
    void stop();

    // Runs the intro until it waits again, when it is due.
    void runIfDue(console::TimePoint now);
    // When the intro wants to run again, if it waits for the time.
    std::optional<console::TimePoint> wakeAt() const;
    bool finished() const { return fibre_.finished(); }
    int exitStatus() const { return exitStatus_; }

    // What the intro wrote and nobody took yet.
    std::string& output() { return output_; }

  private:
    void runIntro();
    void waitUntil(std::optional<console::TimePoint> deadline);
    bool inputEnded() const { return hungUp_ || stopped_; }

    // Terminal
    console::ReadResult read(std::span<std::uint8_t> buffer,
                             std::optional<console::TimePoint> deadline) override;
    void write(std::string_view bytes) override;
    bool takeRepaintRequest() override;
    std::optional<console::WindowSize> windowSize() const override { return size_; }

    // Clock
    console::TimePoint now() const override;
    void sleepUntil(console::TimePoint deadline) override;

    console::TerminalCapabilities capabilities_;
    std::optional<console::WindowSize> size_;
    console::PictureSource& pictures_;
    Fibre fibre_;
    std::string input_;
    std::string output_;
    std::optional<console::TimePoint> wakeAt_;
    bool started_ = false;
    bool waitingForInput_ = false;
    bool woken_ = false;
    bool repaintDue_ = false;
    // A read under way is told once of a resize, so the display repaints.
    bool resizeUnread_ = false;
    bool hungUp_ = false;
    bool stopped_ = false;
    int exitStatus_ = 0;
};

}  // namespace morrowg1::server
