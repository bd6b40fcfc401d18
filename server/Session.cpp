#include "server/Session.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace morrowg1::server {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kDurationLength = 32;

bool visitorStillThere(SessionEnd end) {
    return end != SessionEnd::Disconnected && end != SessionEnd::UnreadOutput &&
           end != SessionEnd::ProtocolError;
}

}  // namespace

std::string_view describe(SessionEnd end) {
    switch (end) {
        case SessionEnd::IntroEnded:
            return "intro ended";
        case SessionEnd::Disconnected:
            return "disconnected";
        case SessionEnd::LogInTime:
            return "log-in time over";
        case SessionEnd::Idle:
            return "idle too long";
        case SessionEnd::UnreadOutput:
            return "dropped: output not read";
        case SessionEnd::ServerStopping:
            return "server stopping";
        case SessionEnd::ProtocolError:
            return "protocol error";
    }
    return "ended";
}

Session::Session(std::string protocol, std::string address, const SessionContext& context)
    : protocol_(std::move(protocol)),
      address_(std::move(address)),
      context_(context),
      connectedAt_(Clock::now()),
      lastInputAt_(connectedAt_) {}

Session::~Session() {
    const double seconds = std::chrono::duration<double>(Clock::now() - connectedAt_).count();
    std::array<char, kDurationLength> duration{};
    std::snprintf(duration.data(), duration.size(), "%.1fs", seconds);
    const std::string line = "morrowg1-serve: " + protocol_ + " " + address_ + " " + terminalType_ +
                             " " + duration.data() + " " +
                             std::string(describe(ending_.value_or(SessionEnd::Disconnected))) +
                             "\n";
    // One write, so the lines of sessions that end together never mix.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Session::start(const TerminalDescriptionSent& sent) {
    if (started() || ending_) {
        return;
    }
    terminalType_ = sent.typeName.value_or("-");
    if (sent.codePage437) {
        terminalType_ += "(cp437)";
    }
    console_ = std::make_unique<VisitorConsole>(visitorTerminalOf(sent), context_.pictures,
                                                context_.stackBytes);
}

void Session::bytesArrived(std::string_view bytes) {
    lastInputAt_ = Clock::now();
    if (console_) {
        console_->bytesArrived(bytes);
    }
}

void Session::resized(console::WindowSize size) {
    if (console_) {
        console_->resized(size);
    }
}

void Session::end(SessionEnd why) {
    if (ending_) {
        return;
    }
    ending_ = why;
    if (!console_) {
        return;
    }
    if (visitorStillThere(why)) {
        console_->stop();
    } else {
        console_->hangUp();
    }
}

void Session::service(console::TimePoint now) {
    if (!console_ && !ending_ && now - connectedAt_ >= context_.limits.logInTime) {
        end(SessionEnd::LogInTime);
    }
    if (console_ && !ending_ && now - lastInputAt_ >= context_.limits.idleTime) {
        end(SessionEnd::Idle);
    }
    if (console_) {
        console_->runIfDue(now);
        if (console_->finished() && !ending_) {
            ending_ = SessionEnd::IntroEnded;
        }
    }
}

std::optional<console::TimePoint> Session::nextDeadline() const {
    if (!console_) {
        return ending_
                   ? std::nullopt
                   : std::optional<console::TimePoint>(connectedAt_ + context_.limits.logInTime);
    }
    std::optional<console::TimePoint> deadline = console_->wakeAt();
    if (!ending_) {
        const console::TimePoint idleEnd = lastInputAt_ + context_.limits.idleTime;
        if (!deadline || idleEnd < *deadline) {
            deadline = idleEnd;
        }
    }
    return deadline;
}

bool Session::over() const {
    const bool introOver = !console_ || console_->finished();
    return ending_ && introOver;
}

int Session::exitStatus() const {
    return console_ ? console_->exitStatus() : 0;
}

std::string& Session::output() {
    if (!console_) {
        noOutput_.clear();
        return noOutput_;
    }
    return console_->output();
}

std::string_view Session::farewell() const {
    if (ending_ == SessionEnd::Idle) {
        return "\r\nNo key for a long while: goodbye.\r\n";
    }
    if (ending_ == SessionEnd::ServerStopping) {
        return "\r\nThe server is stopping: goodbye.\r\n";
    }
    return {};
}

}  // namespace morrowg1::server
