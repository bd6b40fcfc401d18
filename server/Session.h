// One visitor's stay, whatever the protocol: the wait to log in, the intro
// in its console, the idle watch, how it ended, and the log line that says
// so when it is over.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/images/PictureSource.h"
#include "console/interfaces/Clock.h"
#include "server/Limits.h"
#include "server/TerminalTypes.h"
#include "server/VisitorConsole.h"

namespace morrowg1::server {

enum class SessionEnd {
    IntroEnded,
    Disconnected,
    LogInTime,
    Idle,
    UnreadOutput,
    ServerStopping,
    ProtocolError,
};

std::string_view describe(SessionEnd end);

struct SessionContext {
    const Limits& limits;
    console::PictureSource& pictures;
    std::size_t stackBytes;
};

class Session {
  public:
    Session(std::string protocol, std::string address, const SessionContext& context);
    // Writes the session's log line.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void start(const TerminalDescriptionSent& sent);
    bool started() const { return console_ != nullptr; }

    void bytesArrived(std::string_view bytes);
    void resized(console::WindowSize size);

    // The first reason given is the one logged. A visitor who is still there
    // sees the intro's last frame and the terminal handed back; one who is
    // gone is written nothing more.
    void end(SessionEnd why);
    std::optional<SessionEnd> ending() const { return ending_; }

    // Runs the intro when due and watches the time limits.
    void service(console::TimePoint now);
    std::optional<console::TimePoint> nextDeadline() const;
    // The intro has ended and all it wrote was taken.
    bool over() const;
    int exitStatus() const;

    // What to send the visitor; nothing once they are gone.
    std::string& output();
    // A line for the visitor after the intro's last frame, when the server
    // ends their stay.
    std::string_view farewell() const;

  private:
    std::string protocol_;
    std::string address_;
    std::string terminalType_ = "-";
    const SessionContext& context_;
    console::TimePoint connectedAt_;
    console::TimePoint lastInputAt_;
    std::unique_ptr<VisitorConsole> console_;
    std::string noOutput_;
    std::optional<SessionEnd> ending_;
};

}  // namespace morrowg1::server
