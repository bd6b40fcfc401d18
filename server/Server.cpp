#include "server/Server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "server/Listener.h"
#include "server/SshConnection.h"
#include "server/TelnetConnection.h"

namespace morrowg1::server {

namespace {

// Enough for the intro's deepest call with room to spare; only the pages
// touched take memory. The sanitizers' frames are several times larger.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kFibreStack = 512 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kFibreStack = 512 * 1024;
#else
constexpr std::size_t kFibreStack = 64 * 1024;
#endif
#else
constexpr std::size_t kFibreStack = 64 * 1024;
#endif

// After SIGTERM, visitors whose clients do not take their last bytes are
// not waited for longer than this.
constexpr std::chrono::seconds kStopGrace{5};
constexpr int kAcceptsPerPoll = 64;
constexpr std::chrono::milliseconds kWakeGrid{4};
// The server's own: standard streams, listeners, the signals, the epoll set,
// picture files being read, with room to spare.
constexpr rlim_t kDescriptorsKept = 32;
constexpr std::string_view kTooManyVisitors =
    "\r\nToo many visitors just now: please come back later.\r\n";

console::FileDescriptor blockedSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    // A client gone while it is written to is a failed write, not the end.
    signal(SIGPIPE, SIG_IGN);
    console::FileDescriptor descriptor(signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
    if (!descriptor.isOpen()) {
        throw std::runtime_error(std::string("signalfd: ") + std::strerror(errno));
    }
    return descriptor;
}

void logLine(const std::string& line) {
    const std::string whole = "morrowg1-serve: " + line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

// Each visitor holds one descriptor. A limit on visitors above what the
// system allows would make a refused accept fire again at once, so it is
// brought down to fit.
Limits fittedToDescriptors(Limits limits) {
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) != 0) {
        return limits;
    }
    descriptors.rlim_cur = descriptors.rlim_max;
    setrlimit(RLIMIT_NOFILE, &descriptors);
    getrlimit(RLIMIT_NOFILE, &descriptors);
    const rlim_t room =
        descriptors.rlim_cur > kDescriptorsKept ? descriptors.rlim_cur - kDescriptorsKept : 1;
    if (descriptors.rlim_cur != RLIM_INFINITY && limits.visitors > room) {
        limits.visitors = static_cast<std::size_t>(room);
        logLine("only " + std::to_string(room) +
                " visitors at once: the system allows no more open files");
    }
    return limits;
}

}  // namespace

Server::Server(const ServerOptions& options, console::PictureSource& pictures)
    : limits_(fittedToDescriptors(options.limits)),
      context_{limits_, pictures, kFibreStack},
      signals_(blockedSignals()) {
    poller_.watch(signals_.get(), EPOLLIN, signalsReady_);
    if (options.ssh) {
        HostKey hostKey = loadOrMakeHostKey(*options.state);
        bind_ = ssh_bind_new();
        // What the server allows is its own, not a system configuration's.
        const bool processConfiguration = false;
        if (bind_ == nullptr ||
            ssh_bind_options_set(bind_, SSH_BIND_OPTIONS_PROCESS_CONFIG, &processConfiguration) !=
                SSH_OK ||
            ssh_bind_options_set(bind_, SSH_BIND_OPTIONS_IMPORT_KEY, hostKey.get()) != SSH_OK) {
            throw std::runtime_error("could not set up SSH with the host key");
        }
        // The bind owns the key now, and frees it with itself.
        static_cast<void>(hostKey.release());
        sshListener_ = listenOn(*options.ssh);
        poller_.watch(sshListener_.get(), EPOLLIN, sshReady_);
        logLine("ssh on " + localAddress(sshListener_.get()));
    }
    if (options.telnet) {
        telnetListener_ = listenOn(*options.telnet);
        poller_.watch(telnetListener_.get(), EPOLLIN, telnetReady_);
        logLine("telnet on " + localAddress(telnetListener_.get()));
    }
}

Server::~Server() {
    connections_.clear();
    if (bind_ != nullptr) {
        ssh_bind_free(bind_);
    }
}

void Server::run() {
    for (;;) {
        poller_.wait(pollTimeout(std::chrono::steady_clock::now()));
        if (signalled_ && !stopping_) {
            beginStop();
        }
        for (auto& accepted : accepted_) {
            admit(std::move(accepted));
        }
        accepted_.clear();
        const console::TimePoint now = std::chrono::steady_clock::now();
        serviceConnections(now);
        if (stopping_ && (connections_.empty() || now >= stopDeadline_)) {
            break;
        }
    }
    logLine("stopped");
}

int Server::pollTimeout(console::TimePoint now) const {
    std::optional<console::TimePoint> next;
    for (const Entry& entry : connections_) {
        if (entry.deadline && (!next || *entry.deadline < *next)) {
            next = entry.deadline;
        }
    }
    if (stopping_ && (!next || stopDeadline_ < *next)) {
        next = stopDeadline_;
    }
    if (!next) {
        return -1;
    }
    if (*next <= now) {
        return 0;
    }
    // Wakes fall on a grid of a quarter frame, so visitors whose times come
    // close together share one poll: a poll looks at every socket, and one
    // per visitor's frame would cost more than the frames.
    const auto gridSteps =
        (next->time_since_epoch() + kWakeGrid - console::Duration(1)) / kWakeGrid;
    const console::TimePoint onTheGrid(
        std::chrono::duration_cast<console::Duration>(gridSteps * kWakeGrid));
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(onTheGrid - now);
    return static_cast<int>(std::min<std::chrono::milliseconds::rep>(wait.count(), 60'000));
}

// Only connections that something reached, or whose time came, are looked
// at: a thousand waiting visitors cost a wake nothing.
void Server::serviceConnections(console::TimePoint now) {
    for (Entry& entry : connections_) {
        const bool touched = entry.connection->takeTouched();
        if (!touched && !(entry.deadline && *entry.deadline <= now)) {
            continue;
        }
        entry.connection->service(now);
        entry.deadline = entry.connection->nextDeadline();
    }
    const auto finished =
        std::remove_if(connections_.begin(), connections_.end(),
                       [](const Entry& entry) { return entry.connection->done(); });
    for (auto entry = finished; entry != connections_.end(); ++entry) {
        if (--perAddress_[entry->host] == 0) {
            perAddress_.erase(entry->host);
        }
    }
    connections_.erase(finished, connections_.end());
}

void Server::takeSignals() {
    signalfd_siginfo information{};
    while (read(signals_.get(), &information, sizeof information) == sizeof information) {
        signalled_ = true;
    }
}

// Inside the poll only the sockets are taken; the connections are made
// after it, with the limits looked at once for each.
void Server::acceptAll(int listener, Protocol protocol) {
    for (int count = 0; count < kAcceptsPerPoll && !stopping_; ++count) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        const int socket = accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length,
                                   SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            return;
        }
        accepted_.push_back(Accepted{socket, addressOf(peer), hostOf(peer), protocol});
    }
}

void Server::admit(Accepted accepted) {
    if (connections_.size() >= limits_.visitors) {
        refuse(accepted, "too many visitors");
        return;
    }
    if (perAddress_[accepted.host] >= limits_.visitorsPerAddress) {
        if (perAddress_[accepted.host] == 0) {
            perAddress_.erase(accepted.host);
        }
        refuse(accepted, "too many visitors from this address");
        return;
    }
    ++perAddress_[accepted.host];
    // A frame goes out when it is written, not when the last one's
    // acknowledgement comes back: the client may hold that back for 40 ms.
    const int noDelay = 1;
    setsockopt(accepted.socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    std::unique_ptr<Connection> connection;
    if (accepted.protocol == Protocol::Ssh) {
        connection = std::make_unique<SshConnection>(bind_, poller_, accepted.socket,
                                                     accepted.address, context_);
    } else {
        connection = std::make_unique<TelnetConnection>(
            poller_, console::FileDescriptor(accepted.socket), accepted.address, context_);
    }
    connections_.push_back(Entry{std::move(connection), accepted.host, console::TimePoint::min()});
}

// A telnet client is told why; an SSH client learns only that the
// connection closed, since nothing can be said before the key exchange.
void Server::refuse(const Accepted& accepted, std::string_view why) {
    if (accepted.protocol == Protocol::Telnet) {
        send(accepted.socket, kTooManyVisitors.data(), kTooManyVisitors.size(),
             MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    close(accepted.socket);
    logLine(std::string(accepted.protocol == Protocol::Ssh ? "ssh " : "telnet ") +
            accepted.address + " refused: " + std::string(why));
}

void Server::beginStop() {
    stopping_ = true;
    stopDeadline_ = std::chrono::steady_clock::now() + kStopGrace;
    for (console::FileDescriptor* listener : {&sshListener_, &telnetListener_}) {
        if (listener->isOpen()) {
            poller_.forget(listener->get(), listener == &sshListener_
                                                ? static_cast<PollTarget&>(sshReady_)
                                                : telnetReady_);
            listener->close();
        }
    }
    for (Entry& entry : connections_) {
        entry.connection->stop();
        entry.deadline = console::TimePoint::min();
    }
}

}  // namespace morrowg1::server
