#include "server/TelnetConnection.h"

#include <sys/epoll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <utility>

#include "server/VisitorConsole.h"

namespace morrowg1::server {

namespace {

// A client that does not answer the questions starts without answers.
constexpr std::chrono::seconds kNegotiationTime{2};
constexpr std::chrono::seconds kClosingGrace{2};
constexpr std::size_t kReadChunk = 4096;
// The kernel holds at most this much unread output for the client, or the
// limit if it is smaller; the rest waits here, where it is counted.
constexpr std::size_t kSocketSendBuffer = 64 * 1024;

constexpr std::array<telnet_telopt_t, 6> kOptions{{
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
}};

}  // namespace

TelnetConnection::TelnetConnection(Poller& poller, console::FileDescriptor socket,
                                   const std::string& address, const SessionContext& context)
    : limits_(context.limits),
      poller_(poller),
      socket_(std::move(socket)),
      session_("telnet", address, context),
      connectedAt_(std::chrono::steady_clock::now()) {
    const int sendBuffer = static_cast<int>(std::min(kSocketSendBuffer, limits_.unreadOutput));
    setsockopt(socket_.get(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    telnet_ = telnet_init(kOptions.data(), telnetEvent, 0, this);
    if (telnet_ == nullptr) {
        session_.end(SessionEnd::ProtocolError);
        state_ = State::Done;
        return;
    }
    // The client's own echo and line editing would show and hold back keys;
    // code page 437 bytes need the binary path to arrive unchanged.
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_TTYPE);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_NAWS);
    sendToSocket();
    watch(EPOLLIN);
}

TelnetConnection::~TelnetConnection() {
    poller_.forget(socket_.get(), *this);
    if (telnet_ != nullptr) {
        telnet_free(telnet_);
    }
}

void TelnetConnection::service(console::TimePoint now) {
    if (state_ == State::Done) {
        return;
    }
    if (state_ == State::Negotiating && !session_.ending() &&
        ((typeSettled_ && sizeSettled_) || now - connectedAt_ >= kNegotiationTime)) {
        startIntro();
    }
    session_.service(now);
    if (state_ == State::Negotiating && session_.ending()) {
        close();
        return;
    }
    if (state_ == State::Running) {
        if (session_.over() && !farewellSent_) {
            farewellSent_ = true;
            session_.output() += session_.farewell();
        }
        std::string& output = session_.output();
        if (!output.empty()) {
            telnet_send(telnet_, output.data(), output.size());
            output.clear();
        }
        sendToSocket();
        if (toSocket_.size() > limits_.unreadOutput) {
            session_.end(SessionEnd::UnreadOutput);
            toSocket_.clear();
        }
        if (session_.over() && toSocket_.empty()) {
            // Half closed, so the client reads everything before it sees the end.
            shutdown(socket_.get(), SHUT_WR);
            state_ = State::Closing;
            closingSince_ = now;
        }
    }
    if (state_ == State::Closing && (peerClosed_ || now - closingSince_ >= kClosingGrace)) {
        close();
        return;
    }
    sendToSocket();
    watch(peerClosed_         ? 0u
          : toSocket_.empty() ? std::uint32_t{EPOLLIN}
                              : std::uint32_t{EPOLLIN | EPOLLOUT});
}

std::optional<console::TimePoint> TelnetConnection::nextDeadline() const {
    if (state_ == State::Closing) {
        return closingSince_ + kClosingGrace;
    }
    std::optional<console::TimePoint> deadline = session_.nextDeadline();
    if (state_ == State::Negotiating) {
        const console::TimePoint negotiated = connectedAt_ + kNegotiationTime;
        if (!deadline || negotiated < *deadline) {
            deadline = negotiated;
        }
    }
    return deadline;
}

void TelnetConnection::ready(std::uint32_t events) {
    touch();
    if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0) {
        receive();
    }
    if ((events & EPOLLOUT) != 0) {
        sendToSocket();
    }
}

void TelnetConnection::receive() {
    std::array<char, kReadChunk> buffer{};
    const ssize_t count = recv(socket_.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (count > 0) {
        if (state_ != State::Closing) {
            telnet_recv(telnet_, buffer.data(), static_cast<std::size_t>(count));
        }
        return;
    }
    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        peerClosed_ = true;
        session_.end(SessionEnd::Disconnected);
    }
}

void TelnetConnection::telnetEvent(telnet_t*, telnet_event_t* event, void* self) {
    static_cast<TelnetConnection*>(self)->handle(*event);
}

void TelnetConnection::handle(const telnet_event_t& event) {
    switch (event.type) {
        case TELNET_EV_SEND:
            toSocket_.append(event.data.buffer, event.data.size);
            break;
        case TELNET_EV_DATA:
            keysArrived(std::string_view(event.data.buffer, event.data.size));
            break;
        case TELNET_EV_WILL:
            if (event.neg.telopt == TELNET_TELOPT_TTYPE) {
                telnet_ttype_send(telnet_);
            }
            break;
        case TELNET_EV_WONT:
            typeSettled_ = typeSettled_ || event.neg.telopt == TELNET_TELOPT_TTYPE;
            sizeSettled_ = sizeSettled_ || event.neg.telopt == TELNET_TELOPT_NAWS;
            break;
        case TELNET_EV_TTYPE:
            if (event.ttype.cmd == TELNET_TTYPE_IS && !typeSettled_) {
                typeSettled_ = true;
                terminal_.typeName =
                    terminalTypeName(event.ttype.name == nullptr ? "" : event.ttype.name);
                terminal_.codePage437 = terminal_.typeName && wantsCodePage437(*terminal_.typeName);
            }
            break;
        case TELNET_EV_SUBNEGOTIATION:
            if (event.sub.telopt == TELNET_TELOPT_NAWS) {
                if (const auto size =
                        nawsWindowSize(std::string_view(event.sub.buffer, event.sub.size))) {
                    terminal_.size = size;
                    session_.resized(*size);
                }
                sizeSettled_ = true;
            }
            break;
        case TELNET_EV_ERROR:
            session_.end(SessionEnd::ProtocolError);
            break;
        default:
            break;
    }
}

void TelnetConnection::keysArrived(std::string_view bytes) {
    std::string keys;
    lineEnds_.take(bytes, keys);
    if (session_.started()) {
        session_.bytesArrived(keys);
    } else {
        const std::size_t room = VisitorConsole::kInputCapacity -
                                 std::min(VisitorConsole::kInputCapacity, earlyKeys_.size());
        earlyKeys_.append(keys.substr(0, std::min(room, keys.size())));
    }
}

void TelnetConnection::startIntro() {
    session_.start(terminal_);
    state_ = State::Running;
    if (!earlyKeys_.empty()) {
        session_.bytesArrived(std::exchange(earlyKeys_, {}));
    }
}

void TelnetConnection::sendToSocket() {
    while (!toSocket_.empty() && !peerClosed_) {
        const ssize_t sent =
            send(socket_.get(), toSocket_.data(), toSocket_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            toSocket_.erase(0, static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            peerClosed_ = true;
            session_.end(SessionEnd::Disconnected);
            toSocket_.clear();
        }
        break;
    }
}

// The poll is told again only when what it watches for changes.
void TelnetConnection::watch(std::uint32_t events) {
    if (events == watching_) {
        return;
    }
    watching_ = events;
    if (events == 0) {
        poller_.forget(socket_.get(), *this);
    } else {
        poller_.watch(socket_.get(), events, *this);
    }
}

void TelnetConnection::close() {
    watch(0);
    state_ = State::Done;
}

}  // namespace morrowg1::server
