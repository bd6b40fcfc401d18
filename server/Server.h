// The one process that serves every visitor: the listening sockets, the
// limits on who may connect, one poll for every socket, the connections
// serviced after it, and the stop on SIGTERM that says goodbye to everyone.
#pragma once

#include <libssh/libssh.h>
#include <libssh/server.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/images/PictureSource.h"
#include "console/interfaces/FileDescriptor.h"
#include "server/Connection.h"
#include "server/HostKey.h"
#include "server/Poller.h"
#include "server/ServerOptions.h"
#include "server/Session.h"

namespace morrowg1::server {

class Server {
  public:
    // Binds the listeners and loads the host key; throws std::runtime_error.
    // SIGTERM and SIGINT are blocked from here on and read from a
    // descriptor, so the caller makes the server before any thread.
    Server(const ServerOptions& options, console::PictureSource& pictures);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Until SIGTERM or SIGINT, then until every visitor is let go.
    void run();

  private:
    enum class Protocol { Ssh, Telnet };
    struct Accepted {
        // Owned: the connection made of it, or refuse, closes it.
        int socket;
        std::string address;
        std::string host;
        Protocol protocol;
    };
    struct Entry {
        std::unique_ptr<Connection> connection;
        std::string host;
        std::optional<console::TimePoint> deadline;
    };

    // What the poll tells of a listener or of the signals.
    class Ready final : public PollTarget {
      public:
        explicit Ready(std::function<void()> action) : action_(std::move(action)) {}
        void ready(std::uint32_t) override { action_(); }

      private:
        std::function<void()> action_;
    };

    void takeSignals();
    void acceptAll(int listener, Protocol protocol);
    void admit(Accepted accepted);
    void refuse(const Accepted& accepted, std::string_view why);
    void beginStop();
    int pollTimeout(console::TimePoint now) const;
    void serviceConnections(console::TimePoint now);

    Limits limits_;
    SessionContext context_;
    Poller poller_;
    ssh_bind bind_ = nullptr;
    console::FileDescriptor sshListener_;
    console::FileDescriptor telnetListener_;
    console::FileDescriptor signals_;
    Ready signalsReady_{[this] { takeSignals(); }};
    Ready sshReady_{[this] { acceptAll(sshListener_.get(), Protocol::Ssh); }};
    Ready telnetReady_{[this] { acceptAll(telnetListener_.get(), Protocol::Telnet); }};
    std::vector<Accepted> accepted_;
    std::vector<Entry> connections_;
    std::map<std::string, std::size_t> perAddress_;
    bool signalled_ = false;
    bool stopping_ = false;
    console::TimePoint stopDeadline_{};
};

}  // namespace morrowg1::server
