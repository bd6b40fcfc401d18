#include "server/SshConnection.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>

namespace morrowg1::server {

namespace {

// How long a client is given to close its end after the intro's last bytes.
constexpr std::chrono::seconds kClosingGrace{2};
constexpr std::size_t kLargestWrite = 32 * 1024;
constexpr std::size_t kLongestColourTerm = 32;
constexpr std::chrono::seconds kConnectionCheck{1};

SshConnection& connection(void* self) {
    auto& visitor = *static_cast<SshConnection*>(self);
    visitor.touchFromCallback();
    return visitor;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

}  // namespace

SshConnection::SshConnection(ssh_bind bind, Poller& poller, int socket, const std::string& address,
                             const SessionContext& context)
    : limits_(context.limits),
      poller_(poller),
      event_(ssh_event_new()),
      ssh_(ssh_new()),
      socket_(socket),
      session_("ssh", address, context) {
    if (event_ == nullptr || ssh_ == nullptr || ssh_bind_accept_fd(bind, ssh_, socket) != SSH_OK) {
        ::close(socket);
        session_.end(SessionEnd::ProtocolError);
        state_ = State::Done;
        return;
    }
    // Compression costs each visitor a zlib stream's memory and the CPU of
    // every frame, for frames that are small already.
    ssh_options_set(ssh_, SSH_OPTIONS_COMPRESSION_C_S, "none");
    ssh_options_set(ssh_, SSH_OPTIONS_COMPRESSION_S_C, "none");
    serverCallbacks_.userdata = this;
    serverCallbacks_.auth_none_function = authNone;
    serverCallbacks_.channel_open_request_session_function = openSessionChannel;
    ssh_callbacks_init(&serverCallbacks_);
    ssh_set_server_callbacks(ssh_, &serverCallbacks_);
    ssh_set_auth_methods(ssh_, SSH_AUTH_METHOD_NONE);
    ssh_set_blocking(ssh_, 0);
    keyExchange();
    if (state_ != State::Done) {
        ssh_event_add_session(event_, ssh_);
        watchSocket();
    }
}

SshConnection::~SshConnection() {
    poller_.forget(socket_, *this);
    if (ssh_ != nullptr) {
        if (event_ != nullptr) {
            ssh_event_remove_session(event_, ssh_);
        }
        ssh_free(ssh_);
    }
    if (event_ != nullptr) {
        ssh_event_free(event_);
    }
}

void SshConnection::ready(std::uint32_t) {
    touch();
    if (state_ != State::Done) {
        ssh_event_dopoll(event_, 0);
    }
}

// Writable is asked for only while libssh holds bytes the socket did not take.
void SshConnection::watchSocket() {
    if (state_ == State::Done || ssh_get_fd(ssh_) != socket_) {
        poller_.forget(socket_, *this);
        return;
    }
    const bool writing = (ssh_get_poll_flags(ssh_) & SSH_WRITE_PENDING) != 0;
    poller_.watch(socket_, writing ? EPOLLIN | EPOLLOUT : EPOLLIN, *this);
}

// Started here; the poll carries it on, and the log-in callback tells that
// it is done.
void SshConnection::keyExchange() {
    const int result = ssh_handle_key_exchange(ssh_);
    if (result != SSH_OK && result != SSH_AGAIN) {
        session_.end(SessionEnd::ProtocolError);
        disconnect();
    }
}

void SshConnection::service(console::TimePoint now) {
    if (state_ == State::Done) {
        return;
    }
    if ((ssh_get_status(ssh_) & (SSH_CLOSED | SSH_CLOSED_ERROR)) != 0) {
        session_.end(SessionEnd::Disconnected);
    }
    checkedAt_ = now;
    session_.service(now);
    if (!session_.started()) {
        if (session_.ending()) {
            disconnect();
        }
        watchSocket();
        return;
    }
    if (state_ == State::Running) {
        if (session_.over() && !farewellSent_) {
            farewellSent_ = true;
            session_.output() += session_.farewell();
        }
        flushOutput();
        if (session_.over() && session_.output().empty()) {
            closeChannel(now);
        }
    }
    if (state_ == State::Closing &&
        (channelClosedByClient_ || now - closingSince_ >= kClosingGrace ||
         session_.ending() == SessionEnd::Disconnected)) {
        disconnect();
    }
    watchSocket();
}

std::optional<console::TimePoint> SshConnection::nextDeadline() const {
    if (state_ == State::Closing) {
        return closingSince_ + kClosingGrace;
    }
    // libssh tells of a lost connection by no callback: it is looked for now
    // and then.
    const console::TimePoint check = checkedAt_ + kConnectionCheck;
    const auto deadline = session_.nextDeadline();
    return deadline && *deadline < check ? *deadline : check;
}

// Never more than the client's window: what it has not taken stays here,
// where it is counted against the limit.
void SshConnection::flushOutput() {
    std::string& output = session_.output();
    while (!output.empty()) {
        const std::uint32_t window = ssh_channel_window_size(channel_);
        if (window == 0) {
            break;
        }
        const std::size_t count = std::min({output.size(), std::size_t{window}, kLargestWrite});
        const int written =
            ssh_channel_write(channel_, output.data(), static_cast<uint32_t>(count));
        if (written <= 0) {
            if (written == SSH_ERROR) {
                session_.end(SessionEnd::Disconnected);
            }
            break;
        }
        output.erase(0, static_cast<std::size_t>(written));
    }
    // libssh sends what it was given only when its poll says the socket is
    // writable, which a socket with room is at once: asked now, a frame
    // costs one look at one socket instead of two changes to the watch.
    if ((ssh_get_poll_flags(ssh_) & SSH_WRITE_PENDING) != 0) {
        ssh_event_dopoll(event_, 0);
    }
    const std::uint32_t window = ssh_channel_window_size(channel_);
    const std::size_t unread =
        output.size() + (openingWindow_ > window ? openingWindow_ - window : 0);
    if (unread > limits().unreadOutput) {
        session_.end(SessionEnd::UnreadOutput);
    }
}

void SshConnection::closeChannel(console::TimePoint now) {
    if (session_.ending() != SessionEnd::Disconnected &&
        session_.ending() != SessionEnd::UnreadOutput) {
        ssh_channel_request_send_exit_status(channel_, session_.exitStatus());
        ssh_channel_send_eof(channel_);
        ssh_channel_close(channel_);
    }
    state_ = State::Closing;
    closingSince_ = now;
}

void SshConnection::disconnect() {
    ssh_disconnect(ssh_);
    state_ = State::Done;
}

int SshConnection::authNone(ssh_session, const char* user, void* self) {
    SshConnection& visitor = connection(self);
    visitor.state_ = State::LoggingIn;
    visitor.terminal_.codePage437 = user != nullptr && lowerCase(user) == "cp437";
    visitor.codePage437Asked_ = visitor.terminal_.codePage437;
    return SSH_AUTH_SUCCESS;
}

ssh_channel SshConnection::openSessionChannel(ssh_session session, void* self) {
    SshConnection& visitor = connection(self);
    if (visitor.channel_ != nullptr || visitor.session_.ending()) {
        return nullptr;
    }
    visitor.channel_ = ssh_channel_new(session);
    if (visitor.channel_ == nullptr) {
        return nullptr;
    }
    ssh_channel_callbacks_struct& callbacks = visitor.channelCallbacks_;
    callbacks.userdata = self;
    callbacks.channel_pty_request_function = ptyRequest;
    callbacks.channel_shell_request_function = shellRequest;
    callbacks.channel_pty_window_change_function = windowChange;
    callbacks.channel_env_request_function = environment;
    callbacks.channel_exec_request_function = refusedExec;
    callbacks.channel_subsystem_request_function = refusedSubsystem;
    callbacks.channel_data_function = data;
    callbacks.channel_eof_function = endOfInput;
    callbacks.channel_close_function = channelClosed;
    callbacks.channel_write_wontblock_function = writableAgain;
    ssh_callbacks_init(&callbacks);
    ssh_set_channel_callbacks(visitor.channel_, &callbacks);
    return visitor.channel_;
}

int SshConnection::ptyRequest(ssh_session, ssh_channel, const char* term, int columns, int rows,
                              int, int, void* self) {
    SshConnection& visitor = connection(self);
    if (visitor.session_.started()) {
        return -1;
    }
    visitor.terminal_.typeName = terminalTypeName(term == nullptr ? "" : term);
    visitor.terminal_.size = windowSizeOf(rows, columns);
    visitor.terminal_.codePage437 =
        visitor.codePage437Asked_ ||
        (visitor.terminal_.typeName && wantsCodePage437(*visitor.terminal_.typeName));
    return 0;
}

int SshConnection::shellRequest(ssh_session, ssh_channel channel, void* self) {
    SshConnection& visitor = connection(self);
    if (visitor.session_.started() || visitor.session_.ending()) {
        return 1;
    }
    visitor.openingWindow_ = ssh_channel_window_size(channel);
    visitor.session_.start(visitor.terminal_);
    visitor.state_ = State::Running;
    return 0;
}

int SshConnection::windowChange(ssh_session, ssh_channel, int columns, int rows, int, int,
                                void* self) {
    SshConnection& visitor = connection(self);
    const auto size = windowSizeOf(rows, columns);
    if (!size) {
        return -1;
    }
    visitor.terminal_.size = size;
    visitor.session_.resized(*size);
    return 0;
}

// COLORTERM alone says something the terminal type does not: 24-bit colour.
int SshConnection::environment(ssh_session, ssh_channel, const char* name, const char* value,
                               void* self) {
    SshConnection& visitor = connection(self);
    if (visitor.session_.started() || name == nullptr || value == nullptr ||
        std::string_view(name) != "COLORTERM" ||
        std::string_view(value).size() > kLongestColourTerm) {
        return 1;
    }
    visitor.terminal_.colourTerm = value;
    return 0;
}

int SshConnection::writableAgain(ssh_session, ssh_channel, uint32_t, void* self) {
    connection(self);
    return 0;
}

int SshConnection::refusedExec(ssh_session, ssh_channel, const char*, void*) {
    return 1;
}

int SshConnection::refusedSubsystem(ssh_session, ssh_channel, const char*, void*) {
    return 1;
}

int SshConnection::data(ssh_session, ssh_channel, void* bytes, uint32_t length, int isStderr,
                        void* self) {
    if (isStderr == 0) {
        connection(self).session_.bytesArrived(
            std::string_view(static_cast<const char*>(bytes), length));
    }
    return static_cast<int>(length);
}

void SshConnection::endOfInput(ssh_session, ssh_channel, void* self) {
    connection(self).session_.end(SessionEnd::Disconnected);
}

void SshConnection::channelClosed(ssh_session, ssh_channel, void* self) {
    SshConnection& visitor = connection(self);
    visitor.channelClosedByClient_ = true;
    visitor.session_.end(SessionEnd::Disconnected);
}

}  // namespace morrowg1::server
