#include "server/VisitorConsole.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "console/Console.h"
#include "console/display/TerminalDisplay.h"
#include "console/errors/ProgramExit.h"
#include "console/input/TerminalKeys.h"
#include "console/report/ErrorPrompt.h"
#include "intro/IntroSequence.h"
#include "program/ConsoleServices.h"

namespace morrowg1::server {

VisitorConsole::VisitorConsole(const VisitorTerminal& terminal, console::PictureSource& pictures,
                               std::size_t stackBytes)
    : capabilities_(terminal.capabilities),
      size_(terminal.size),
      pictures_(pictures),
      fibre_([this] { runIntro(); }, stackBytes) {}

// A fibre is never left half run: the owner hangs up and lets the intro
// unwind first, so every destructor on its stack has run.
VisitorConsole::~VisitorConsole() {
    hangUp();
    while (!fibre_.finished()) {
        fibre_.resume();
    }
}

void VisitorConsole::bytesArrived(std::string_view bytes) {
    const std::size_t room = kInputCapacity - std::min(kInputCapacity, input_.size());
    input_.append(bytes.substr(0, room));
    if (waitingForInput_) {
        woken_ = true;
    }
}

void VisitorConsole::resized(console::WindowSize size) {
    size_ = size;
    repaintDue_ = true;
    resizeUnread_ = true;
    woken_ = true;
}

void VisitorConsole::hangUp() {
    hungUp_ = true;
    output_.clear();
    woken_ = true;
}

void VisitorConsole::stop() {
    stopped_ = true;
    woken_ = true;
}

void VisitorConsole::runIfDue(console::TimePoint now) {
    if (fibre_.finished()) {
        return;
    }
    if (started_ && !woken_ && (!wakeAt_ || now < *wakeAt_)) {
        return;
    }
    started_ = true;
    woken_ = false;
    wakeAt_.reset();
    fibre_.resume();
}

std::optional<console::TimePoint> VisitorConsole::wakeAt() const {
    if (fibre_.finished()) {
        return std::nullopt;
    }
    if (!started_ || woken_) {
        return console::TimePoint::min();
    }
    return wakeAt_;
}

// The same parts as the program's own on a terminal whose keys are typed on
// it: the display asks its questions among the keys.
void VisitorConsole::runIntro() {
    console::Terminal& terminal = *this;
    console::Clock& clock = *this;
    try {
        auto keys = std::make_unique<console::TerminalKeys>(terminal, clock, true);
        console::Keyboard* keyboard = &keys->keyboard();
        auto errorReport = std::make_unique<console::ErrorPrompt>(*keys, clock);
        console::Console console(console::ConsoleParts{
            .makeDisplay =
                [this, &terminal, &clock, keyboard](console::TextScreen& page) {
                    return std::make_unique<console::TerminalDisplay>(
                        terminal, clock, capabilities_, page, keyboard);
                },
            .keys = std::move(keys),
            .pictures = pictures_,
            .errorReport = std::move(errorReport),
        });
        program::ConsoleServices services(console);
        intro::IntroSequence(console.screen(), console, services);
    } catch (const console::ProgramExit& exit) {
        exitStatus_ = exit.status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "morrowg1-serve: a visitor's intro failed: %s\n", error.what());
        exitStatus_ = console::kErrorExitStatus;
    }
}

void VisitorConsole::waitUntil(std::optional<console::TimePoint> deadline) {
    wakeAt_ = deadline;
    fibre_.suspend();
}

console::ReadResult VisitorConsole::read(std::span<std::uint8_t> buffer,
                                         std::optional<console::TimePoint> deadline) {
    for (;;) {
        if (!input_.empty()) {
            const std::size_t count = std::min(buffer.size(), input_.size());
            std::copy_n(input_.begin(), count, buffer.begin());
            input_.erase(0, count);
            return {console::ReadOutcome::Bytes, count};
        }
        if (inputEnded()) {
            return {console::ReadOutcome::Ended, 0};
        }
        if (std::exchange(resizeUnread_, false)) {
            return {console::ReadOutcome::Woken, 0};
        }
        if (deadline && now() >= *deadline) {
            return {console::ReadOutcome::TimedOut, 0};
        }
        waitingForInput_ = true;
        waitUntil(deadline);
        waitingForInput_ = false;
    }
}

void VisitorConsole::write(std::string_view bytes) {
    if (!hungUp_) {
        output_.append(bytes);
    }
}

bool VisitorConsole::takeRepaintRequest() {
    return std::exchange(repaintDue_, false);
}

console::TimePoint VisitorConsole::now() const {
    return std::chrono::steady_clock::now();
}

// Once the intro is to end, its sleeps end at once, so it reaches its next
// wait for a key, where the end of the input ends it.
void VisitorConsole::sleepUntil(console::TimePoint deadline) {
    while (!inputEnded() && now() < deadline) {
        waitUntil(deadline);
    }
}

}  // namespace morrowg1::server
