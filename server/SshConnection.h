// A visitor over SSH: anonymous log-in, one session channel whose pty and
// shell requests start the intro, window changes, and a refusal of every
// other request (exec, subsystems, forwarding of ports, agents or X11).
#pragma once

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>

#include <optional>
#include <string>

#include "server/Connection.h"
#include "server/Session.h"

namespace morrowg1::server {

class SshConnection final : public Connection {
  public:
    // Takes the accepted socket, which the SSH session closes when it goes.
    SshConnection(ssh_bind bind, Poller& poller, int socket, const std::string& address,
                  const SessionContext& context);
    ~SshConnection() override;
    SshConnection(const SshConnection&) = delete;
    SshConnection& operator=(const SshConnection&) = delete;

    void ready(std::uint32_t events) override;
    void service(console::TimePoint now) override;
    std::optional<console::TimePoint> nextDeadline() const override;
    void stop() override { session_.end(SessionEnd::ServerStopping); }
    bool done() const override { return state_ == State::Done; }
    void touchFromCallback() { touch(); }

  private:
    enum class State { KeyExchange, LoggingIn, Running, Closing, Done };

    // libssh's callbacks, with the connection as their user data.
    static int authNone(ssh_session, const char* user, void* self);
    static ssh_channel openSessionChannel(ssh_session, void* self);
    static int ptyRequest(ssh_session, ssh_channel, const char* term, int columns, int rows,
                          int pixelWidth, int pixelHeight, void* self);
    static int shellRequest(ssh_session, ssh_channel, void* self);
    static int windowChange(ssh_session, ssh_channel, int columns, int rows, int pixelWidth,
                            int pixelHeight, void* self);
    static int environment(ssh_session, ssh_channel, const char* name, const char* value,
                           void* self);
    static int refusedExec(ssh_session, ssh_channel, const char* command, void* self);
    static int refusedSubsystem(ssh_session, ssh_channel, const char* subsystem, void* self);
    static int data(ssh_session, ssh_channel, void* bytes, uint32_t length, int isStderr,
                    void* self);
    static void endOfInput(ssh_session, ssh_channel, void* self);
    static void channelClosed(ssh_session, ssh_channel, void* self);
    static int writableAgain(ssh_session, ssh_channel, uint32_t bytes, void* self);

    void keyExchange();
    void flushOutput();
    void closeChannel(console::TimePoint now);
    void disconnect();
    void watchSocket();
    const Limits& limits() const { return limits_; }

    const Limits& limits_;
    Poller& poller_;
    // The session's own poll, run when the server's says its socket is
    // ready: libssh reads, writes and answers there.
    ssh_event event_ = nullptr;
    ssh_session ssh_;
    int socket_;
    ssh_channel channel_ = nullptr;
    ssh_server_callbacks_struct serverCallbacks_{};
    ssh_channel_callbacks_struct channelCallbacks_{};
    Session session_;
    State state_ = State::KeyExchange;
    TerminalDescriptionSent terminal_;
    // The client's window when the channel opened: what it lacks of it
    // now is what it has not read yet.
    std::uint32_t openingWindow_ = 0;
    console::TimePoint closingSince_{};
    console::TimePoint checkedAt_{};
    bool channelClosedByClient_ = false;
    bool codePage437Asked_ = false;
    bool farewellSent_ = false;
};

}  // namespace morrowg1::server
