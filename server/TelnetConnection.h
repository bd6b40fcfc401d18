// A visitor over telnet: the client asked to echo nothing and send each key
// at once, for its terminal type and window size, then the intro, with
// window changes; the socket read and written without ever waiting.
#pragma once

// libtelnet.h uses size_t without a header of its own for it.
#include <cstddef>
// clang-format off
#include <libtelnet.h>
// clang-format on

#include <optional>
#include <string>

#include "console/interfaces/FileDescriptor.h"
#include "server/Connection.h"
#include "server/Session.h"
#include "server/TelnetInput.h"

namespace morrowg1::server {

class TelnetConnection final : public Connection {
  public:
    TelnetConnection(Poller& poller, console::FileDescriptor socket, const std::string& address,
                     const SessionContext& context);
    ~TelnetConnection() override;
    TelnetConnection(const TelnetConnection&) = delete;
    TelnetConnection& operator=(const TelnetConnection&) = delete;

    void service(console::TimePoint now) override;
    std::optional<console::TimePoint> nextDeadline() const override;
    void stop() override { session_.end(SessionEnd::ServerStopping); }
    bool done() const override { return state_ == State::Done; }

  private:
    enum class State { Negotiating, Running, Closing, Done };

    void ready(std::uint32_t events) override;
    static void telnetEvent(telnet_t* telnet, telnet_event_t* event, void* self);
    void handle(const telnet_event_t& event);
    void receive();
    void keysArrived(std::string_view bytes);
    void startIntro();
    void sendToSocket();
    void watch(std::uint32_t events);
    void close();

    const Limits& limits_;
    Poller& poller_;
    console::FileDescriptor socket_;
    telnet_t* telnet_ = nullptr;
    Session session_;
    State state_ = State::Negotiating;
    TerminalDescriptionSent terminal_;
    TelnetLineEnds lineEnds_;
    std::string earlyKeys_;
    std::string toSocket_;
    console::TimePoint connectedAt_;
    console::TimePoint closingSince_{};
    std::uint32_t watching_ = 0;
    bool typeSettled_ = false;
    bool sizeSettled_ = false;
    bool peerClosed_ = false;
    bool farewellSent_ = false;
};

}  // namespace morrowg1::server
