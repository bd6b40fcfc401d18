#include "server/ServerOptions.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace morrowg1::server {

namespace {

constexpr int kUsageError = 2;

constexpr std::string_view kUsage =
    "Usage: morrowg1-serve [--ssh ADDRESS:PORT] [--telnet ADDRESS:PORT] [--state DIR]\n"
    "                      [LIMITS]\n"
    "Serves the intro to every visitor who connects over SSH or telnet, each in\n"
    "their own terminal, with the pictures of the current folder.\n"
    "\n"
    "  --ssh ADDRESS:PORT     listen for SSH (anonymous: any user name, no password;\n"
    "                         the user name cp437 asks for code page 437 bytes)\n"
    "  --telnet ADDRESS:PORT  listen for telnet (terminal types ANSI and ANSI-BBS\n"
    "                         get code page 437 bytes)\n"
    "  --state DIR            where the SSH host key is kept (made on first start)\n"
    "  --max-visitors N       connections at once (1000)\n"
    "  --max-per-address N    connections at once from one address (10)\n"
    "  --login-time SECONDS   from connecting to the start of the intro (30)\n"
    "  --idle-time SECONDS    without a key before the visitor is let go (600)\n"
    "  --max-unread BYTES     output a client may leave unread before it is\n"
    "                         dropped (262144)\n"
    "  --help, --version\n";

std::optional<unsigned long> numberOf(std::string_view text) {
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

int complain(std::string_view what) {
    std::fprintf(stderr, "morrowg1-serve: %.*s\nTry 'morrowg1-serve --help'.\n",
                 static_cast<int>(what.size()), what.data());
    return kUsageError;
}

}  // namespace

std::variant<ServerOptions, int> readServerOptions(int argc, char* argv[]) {
    ServerOptions options;
    for (int index = 1; index < argc; ++index) {
        const std::string_view option = argv[index];
        if (option == "--help") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
        if (option == "--version") {
            std::printf("morrowg1-serve %s\n", MORROWG1_VERSION);
            return 0;
        }
        if (index + 1 >= argc) {
            return complain(std::string(option) + " needs a value, or is not an option");
        }
        const std::string_view value = argv[++index];
        if (option == "--ssh" || option == "--telnet") {
            const auto address = splitAddress(value);
            if (!address) {
                return complain(std::string(option) + " takes ADDRESS:PORT, not " +
                                std::string(value));
            }
            (option == "--ssh" ? options.ssh : options.telnet) = address;
            continue;
        }
        if (option == "--state") {
            options.state = std::filesystem::path(value);
            continue;
        }
        const auto number = numberOf(value);
        if (!number) {
            return complain(std::string(option) +
                            " takes a whole number above 0, or is not an option");
        }
        if (option == "--max-visitors") {
            options.limits.visitors = *number;
        } else if (option == "--max-per-address") {
            options.limits.visitorsPerAddress = *number;
        } else if (option == "--login-time") {
            options.limits.logInTime = std::chrono::seconds(*number);
        } else if (option == "--idle-time") {
            options.limits.idleTime = std::chrono::seconds(*number);
        } else if (option == "--max-unread") {
            options.limits.unreadOutput = *number;
        } else {
            return complain("unknown option " + std::string(option));
        }
    }
    if (!options.ssh && !options.telnet) {
        return complain("nothing to listen on: give --ssh, --telnet or both");
    }
    if (options.ssh && !options.state) {
        return complain("--ssh needs --state DIR for its host key");
    }
    return options;
}

}  // namespace morrowg1::server
