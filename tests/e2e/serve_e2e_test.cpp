// morrowg1-serve as visitors meet it: OpenSSH's ssh and telnet in a
// pseudo-terminal play the whole intro, read back through the emulator, in
// UTF-8 and in code page 437, resized on the way; and what the server
// refuses, limits, keeps and says when it stops.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/IntroSession.h"
#include "tests/e2e/ServerRun.h"
#include "tests/support/CaseName.h"
#include "tests/support/ProcessRun.h"

namespace morrowg1::e2e {
namespace {

using namespace std::chrono_literals;

// Rows count from 1. The text has to lie within one row: a sentence wrapped onto the next is not
// found.
bool showsTextSomewhere(const VirtualTerminal& terminal, std::string_view text) {
    for (int row = 1; row <= terminal.rows(); ++row) {
        if (terminal.rowText(row).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The first picture whole with the highlight sweeping along the prompt.
bool waitForWholeShimmer(Session& session) {
    const auto zor1 = loadPicture(picturePath(1));
    // Kept outside the condition so that the slots add up from one try to the next. Each call
    // starts with none, so movement seen before a resize does not count after it.
    std::vector<int> seen;
    return session.waitFor([&](const VirtualTerminal& terminal) {
        const auto slot = session.highlight();
        // The limit stops one row short of the prompt, whose colours change as the highlight moves
        // and would not match the stored picture.
        if (!slot || !showsPicture(terminal, zor1, kPromptRow - 1)) {
            return false;
        }
        // The same slot in a row counts once: 4, 4, 5, 5, 6 leave 4, 5, 6 and end the wait, while
        // a highlight stuck on 4 leaves a single entry until the wait gives up.
        if (seen.empty() || seen.back() != *slot) {
            seen.push_back(*slot);
        }
        return seen.size() >= 3;
    });
}

// ---------------------------------------------------------------------------
// The whole intro for a visitor, as their own terminal shows it.

enum class Client { Ssh, Telnet };

// One way of visiting. The user matters for ssh alone. codePage437 has to agree with what the
// visitor asks for, through the user name cp437 or the terminal type ansi.
struct VisitorCase {
    const char* name;
    Client client;
    ColourNaming naming;
    std::string terminalType;
    std::string user;
    bool codePage437;
};

class VisitorTest : public testing::TestWithParam<VisitorCase> {
  protected:
    // A member of the fixture, so the directory outlives the server, which is a local of the test
    // body.
    TemporaryDirectory state_;
};

TEST_P(VisitorTest, PlaysTheWholeIntroResizedOnTheWayAndEndsAloneWithTheCreditsShown) {
    const VisitorCase& visitor = GetParam();
    ServerRun server(state_.path() / "state");
    ASSERT_NE(server.sshPort(), 0) << server.log();
    Session session({
        .naming = visitor.naming,
        .client = visitor.client == Client::Ssh ? sshClient(server.sshPort(), visitor.user)
                                                : telnetClient(server.telnetPort()),
        .terminalType = visitor.terminalType,
        .codePage437 = visitor.codePage437,
    });
    ASSERT_TRUE(waitForWholeShimmer(session)) << session.dump() << server.log();
    EXPECT_FALSE(session.terminal().cursorVisible());

    // Rows come first here, columns first in the notice: 20 rows of 60 columns are reported as 60
    // x 20.
    session.resize(20, 60);
    // Each line is centred in 60 columns. The first has 36 characters, so (60 - 36) / 2 = 12
    // blanks go before it and it starts in column 13; the second has 20, hence column 21. Rows 10
    // and 11 are the middle two of 20.
    const std::vector<NoticeLine> notice{{10, 13, "The intro needs a window of 80 x 25."},
                                         {11, 21, "This one is 60 x 20."}};
    ASSERT_TRUE(session.waitFor([&](const VirtualTerminal& terminal) {
        return showsOnlyTheNotice(terminal, notice);
    })) << session.dump();
    session.resize(30, 100);
    ASSERT_TRUE(waitForWholeShimmer(session)) << session.dump();
    session.resize(kTerminalRows, kTerminalColumns);
    ASSERT_TRUE(waitForWholeShimmer(session)) << session.dump();

    pressThroughToTheEnd(session);
    // The client has to end by itself. The screen is checked after that, so the checks see what is
    // left on the visitor's terminal.
    const auto status = session.run().waitForExit();
    ASSERT_TRUE(status) << session.dump();
    // Telnet has no means of passing on an exit status, so for it the end of the client is enough.
    if (visitor.client == Client::Ssh) {
        // The intro's own exit status, passed on by the client.
        EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    }
    EXPECT_TRUE(showsCredits(session.terminal())) << session.dump();
    EXPECT_TRUE(session.terminal().cursorVisible());
    EXPECT_TRUE(server.waitForLog("intro ended")) << server.log();
}

// The 24-bit case has the same terminal type as the 256-colour one, so the type alone cannot tell
// the two apart.
INSTANTIATE_TEST_SUITE_P(
    Clients, VisitorTest,
    testing::Values(VisitorCase{"SshIn16Colours", Client::Ssh, ColourNaming::Standard16, "xterm",
                                "visitor", false},
                    VisitorCase{"SshIn256Colours", Client::Ssh, ColourNaming::Indexed256,
                                "xterm-256color", "visitor", false},
                    VisitorCase{"SshIn24BitColour", Client::Ssh, ColourNaming::TrueColour,
                                "xterm-256color", "visitor", false},
                    VisitorCase{"SshAskingForCodePage437", Client::Ssh, ColourNaming::Standard16,
                                "xterm", "cp437", true},
                    VisitorCase{"TelnetInUtf8", Client::Telnet, ColourNaming::Indexed256,
                                "xterm-256color", "", false},
                    VisitorCase{"TelnetAsAnAnsiTerminal", Client::Telnet, ColourNaming::Standard16,
                                "ansi", "", true}),
    console::caseName);

// ---------------------------------------------------------------------------
// Nothing but the intro.

struct RefusalCase {
    const char* name;
    std::vector<std::string> options;
    // With -s among the options ssh takes this as a subsystem's name; empty adds no argument after
    // the destination.
    std::string remoteCommand;
    std::string saidByTheClient;
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {
  protected:
    TemporaryDirectory state_;
};

TEST_P(RefusalTest, TheClientIsToldNo) {
    const RefusalCase& refusal = GetParam();
    ServerRun server(state_.path() / "state");
    ASSERT_NE(server.sshPort(), 0) << server.log();
    // Nothing of the machine's user takes part: no configuration file, no known hosts, and with
    // BatchMode no question that would leave the run waiting. The new server's host key is
    // accepted unseen.
    std::vector<std::string> command{"/usr/bin/ssh", "-F",
                                     "/dev/null",    "-T",
                                     "-o",           "StrictHostKeyChecking=no",
                                     "-o",           "UserKnownHostsFile=/dev/null",
                                     "-o",           "BatchMode=yes",
                                     "-o",           "LogLevel=ERROR",
                                     "-p",           std::to_string(server.sshPort())};
    command.insert(command.end(), refusal.options.begin(), refusal.options.end());
    command.push_back("visitor@127.0.0.1");
    if (!refusal.remoteCommand.empty()) {
        command.push_back(refusal.remoteCommand);
    }
    const console::ProcessResult result = console::runProcess(command);
    // On its own this would also hold if ssh failed to connect; the message checked next shows
    // that the request itself was turned down.
    EXPECT_NE(result.exitStatus, 0);
    EXPECT_NE(result.standardError.find(refusal.saidByTheClient), std::string::npos)
        << result.standardError;
    EXPECT_EQ(result.standardOutput, "");
}

// -n keeps ssh from reading the test's standard input. With -N ssh would stay connected after a
// refused forwarding; ExitOnForwardFailure makes it end, so that runProcess returns. Port 0 in -R
// leaves the choice of port to the server.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusalTest,
    testing::Values(
        RefusalCase{"Exec", {"-n"}, "cat /etc/passwd", "exec request failed"},
        RefusalCase{"Subsystem", {"-n", "-s"}, "sftp", "subsystem request failed"},
        RefusalCase{"RemotePortForwarding",
                    {"-n", "-N", "-o", "ExitOnForwardFailure=yes", "-R", "0:127.0.0.1:9"},
                    "",
                    "remote port forwarding failed"},
        RefusalCase{
            "ConnectionThroughTheServer", {"-W", "127.0.0.1:9"}, "", "stdio forwarding failed"}),
    console::caseName);

// ---------------------------------------------------------------------------
// The host key.

std::string hostKeyOffered(int port) {
    return console::runProcess(
               {"/usr/bin/ssh-keyscan", "-t", "ed25519", "-p", std::to_string(port), "127.0.0.1"})
        .standardOutput;
}

TEST(HostKeyTest, MadeOnTheFirstStartForTheServerAloneAndOfferedAgainAfterARestart) {
    TemporaryDirectory scratch;
    const auto state = scratch.path() / "state";
    std::string first;
    {
        // The block ends this server before the next one takes over the same state directory.
        ServerRun server(state);
        ASSERT_NE(server.sshPort(), 0) << server.log();
        first = hostKeyOffered(server.sshPort());
        EXPECT_EQ(server.stop(), 0);
    }
    ASSERT_NE(first.find("ssh-ed25519 "), std::string::npos) << first;
    struct stat key {};
    ASSERT_EQ(stat((state / "ssh_host_ed25519_key").c_str(), &key), 0);
    EXPECT_EQ(key.st_mode & 0777, 0600u);

    ServerRun again(state);
    ASSERT_NE(again.sshPort(), 0) << again.log();
    const std::string second = hostKeyOffered(again.sshPort());
    // The line begins with the host and port, and the port may differ between the two starts.
    // Cutting at the key type turns "[host]:40001 ssh-ed25519 AAAA" into "ssh-ed25519 AAAA".
    const auto keyOf = [](const std::string& line) {
        return line.substr(line.find("ssh-ed25519"));
    };
    EXPECT_EQ(keyOf(second), keyOf(first));
}

TEST(HostKeyTest, AKeyOthersMayReadStopsTheStartWithTheReason) {
    TemporaryDirectory scratch;
    const auto state = scratch.path() / "state";
    { ServerRun server(state); }
    ASSERT_EQ(chmod((state / "ssh_host_ed25519_key").c_str(), 0644), 0);
    // Run directly to its end, since this start is expected to fail. Port 0 lets the system
    // choose, so a port in use cannot be the cause.
    const auto result =
        console::runProcess({MORROWG1_SERVER, "--ssh", "127.0.0.1:0", "--state", state.string()});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.standardError.find("may be read by others"), std::string::npos)
        << result.standardError;
}

// ---------------------------------------------------------------------------
// The limits, with raw sockets for clients that do what no polite client does.

console::FileDescriptor connectTo(int port, int receiveBuffer = 0) {
    console::FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Set before connecting, as the size takes part in the window the two ends agree on. 0 leaves
    // the system's default.
    if (receiveBuffer > 0) {
        setsockopt(socket.get(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        return {};
    }
    return socket;
}

// What arrives until the server closes the connection; none when it is
// still open at the deadline.
std::optional<std::string> readToTheEnd(int socket, std::chrono::milliseconds deadline = 15s) {
    std::string received;
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
        pollfd watched{socket, POLLIN, 0};
        // Waiting in steps of 100 ms brings the loop back to its deadline even if nothing arrives.
        // An interrupted poll is tried again too.
        if (poll(&watched, 1, 100) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t count = recv(socket, buffer, sizeof buffer, 0);
        // 0 is an orderly close, a negative count a reset or other error; both end the connection.
        // The result may then be an empty string, which is not the same as nullopt.
        if (count <= 0) {
            return received;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

// Something arrives and the connection stays open for a while.
bool staysOpen(int socket) {
    return !readToTheEnd(socket, 1500ms).has_value();
}

struct CrowdCase {
    const char* name;
    std::string option;
    std::string logged;
};

class CrowdTest : public testing::TestWithParam<CrowdCase> {};

TEST_P(CrowdTest, OneVisitorTooManyIsToldSoAndOneLeavingMakesRoom) {
    TemporaryDirectory scratch;
    ServerRun server(scratch.path() / "state", {GetParam().option, "1"});
    ASSERT_NE(server.telnetPort(), 0) << server.log();
    {
        // The inner block is the first visit: its end closes both connections, and that is the
        // leaving the third visitor depends on.
        const auto first = connectTo(server.telnetPort());
        ASSERT_TRUE(staysOpen(first.get()));
        const auto second = connectTo(server.telnetPort());
        const auto told = readToTheEnd(second.get());
        ASSERT_TRUE(told);
        EXPECT_NE(told->find("Too many visitors just now: please come back later."),
                  std::string::npos)
            << *told;
        EXPECT_TRUE(server.waitForLog(GetParam().logged)) << server.log();
    }
    // Connecting before the server has noticed the leaving could get the third visitor refused
    // too.
    EXPECT_TRUE(server.waitForLog("disconnected")) << server.log();
    const auto third = connectTo(server.telnetPort());
    EXPECT_TRUE(staysOpen(third.get()));
}

// The line break in the first text matters: without it the refusal by address, which begins with
// the same words, would match as well.
INSTANTIATE_TEST_SUITE_P(Limits, CrowdTest,
                         testing::Values(CrowdCase{"InAll", "--max-visitors",
                                                   "refused: too many visitors\n"},
                                         CrowdCase{"FromOneAddress", "--max-per-address",
                                                   "refused: too many visitors from this address"}),
                         console::caseName);

TEST(TimeLimitTest, AConnectionThatNeverLogsInIsClosedAfterTheLogInTime) {
    TemporaryDirectory scratch;
    ServerRun server(scratch.path() / "state", {"--login-time", "1"});
    ASSERT_NE(server.sshPort(), 0) << server.log();
    const auto silent = connectTo(server.sshPort());
    const auto received = readToTheEnd(silent.get());
    ASSERT_TRUE(received);
    // An SSH server sends its version line unasked, so the connection was taken up before it was
    // closed for its silence.
    EXPECT_TRUE(received->starts_with("SSH-2.0-")) << *received;
    EXPECT_TRUE(server.waitForLog("log-in time over")) << server.log();
}

TEST(TimeLimitTest, AVisitorWithoutAKeyForTheIdleTimeIsToldGoodbye) {
    TemporaryDirectory scratch;
    ServerRun server(scratch.path() / "state", {"--idle-time", "1"});
    ASSERT_NE(server.telnetPort(), 0) << server.log();
    const auto silent = connectTo(server.telnetPort());
    const auto received = readToTheEnd(silent.get());
    ASSERT_TRUE(received);
    EXPECT_NE(received->find("No key for a long while: goodbye."), std::string::npos);
    EXPECT_TRUE(server.waitForLog("idle too long")) << server.log();
}

TEST(UnreadOutputTest, AClientThatStopsReadingIsDroppedAndNobodyElseWaits) {
    TemporaryDirectory scratch;
    ServerRun server(scratch.path() / "state", {"--max-unread", "2000"});
    ASSERT_NE(server.telnetPort(), 0) << server.log();
    // With a small receive buffer and no recv, the system takes in little for this client, so the
    // unread output piles up at the server until it passes 2000 bytes.
    const auto neverReads = connectTo(server.telnetPort(), 1024);
    ASSERT_TRUE(neverReads.isOpen());
    // Under the same limit, but read steadily: finishing the intro shows that the limit counts
    // what is waiting, not what has been sent.
    Session reader({.client = telnetClient(server.telnetPort())});
    EXPECT_TRUE(server.waitForLog("dropped: output not read")) << server.log();
    ASSERT_TRUE(waitForWholeShimmer(reader)) << reader.dump();
    pressThroughToTheEnd(reader);
    EXPECT_TRUE(server.waitForLog("intro ended")) << server.log();
}

TEST(HostileClientTest, GarbageFromOneClientLeavesAnotherVisitorsIntroAlone) {
    TemporaryDirectory scratch;
    ServerRun server(scratch.path() / "state");
    ASSERT_NE(server.telnetPort(), 0) << server.log();
    Session visitor({.client = sshClient(server.sshPort())});
    ASSERT_TRUE(waitForWholeShimmer(visitor)) << visitor.dump();
    std::string garbage;
    // 7919 is odd, so 256 steps in a row give each byte value once: 0, 239, 222, 205 and so on.
    // The bytes are the same in every run and include 255, which opens a command in telnet.
    for (int index = 0; index < 20000; ++index) {
        garbage += static_cast<char>((index * 7919) % 256);
    }
    for (const int port : {server.telnetPort(), server.sshPort()}) {
        const auto hostile = connectTo(port);
        // The server may hang up before it has taken everything; MSG_NOSIGNAL turns that into an
        // error result, where SIGPIPE would end the whole test program.
        send(hostile.get(), garbage.data(), garbage.size(), MSG_NOSIGNAL);
    }
    // A fresh wait: the highlight has to move after the garbage was sent.
    ASSERT_TRUE(waitForWholeShimmer(visitor)) << visitor.dump();
    pressThroughToTheEnd(visitor);
    const auto status = visitor.run().waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
}

// ---------------------------------------------------------------------------
// The stop.

TEST(StopTest, SigtermHandsEveryVisitorTheirTerminalBackWithAGoodbye) {
    TemporaryDirectory scratch;
    ServerRun server(scratch.path() / "state");
    ASSERT_NE(server.sshPort(), 0) << server.log();
    Session overSsh({.client = sshClient(server.sshPort())});
    Session overTelnet({.client = telnetClient(server.telnetPort())});
    ASSERT_TRUE(waitForWholeShimmer(overSsh)) << overSsh.dump();
    ASSERT_TRUE(waitForWholeShimmer(overTelnet)) << overTelnet.dump();

    EXPECT_EQ(server.stop(), 0) << server.log();
    for (Session* session : {&overSsh, &overTelnet}) {
        // Text and cursor are asked for in one condition, so both have to hold on the same screen.
        // This output is read after the server has ended.
        EXPECT_TRUE(session->waitFor([](const VirtualTerminal& terminal) {
            return showsTextSomewhere(terminal, "The server is stopping: goodbye.") &&
                   terminal.cursorVisible();
        })) << session->dump();
        EXPECT_TRUE(session->run().waitForExit());
    }
    // The server has ended by now, so a plain search of its log needs no waiting.
    const std::string& log = server.log();
    EXPECT_NE(log.find("ssh 127.0.0.1:"), std::string::npos) << log;
    EXPECT_NE(log.find("server stopping"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped"), std::string::npos) << log;
}

}  // namespace
}  // namespace morrowg1::e2e
