// morrowg1-serve: the intro for every visitor who connects over SSH or
// telnet, each in their own terminal, from one process.
#include <libssh/libssh.h>

#include <cstdio>
#include <exception>
#include <variant>

#include "platform/PosixPictureSource.h"
#include "server/Server.h"
#include "server/ServerOptions.h"

int main(int argc, char* argv[]) {
    const auto options = morrowg1::server::readServerOptions(argc, argv);
    if (const int* status = std::get_if<int>(&options)) {
        return *status;
    }
    ssh_init();
    int status = 0;
    try {
        morrowg1::platform::PosixPictureSource pictures;
        morrowg1::server::Server server(std::get<morrowg1::server::ServerOptions>(options),
                                        pictures);
        server.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "morrowg1-serve: %s\n", error.what());
        status = 1;
    }
    ssh_finalize();
    return status;
}
