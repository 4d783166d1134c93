// Serves a folder on 127.0.0.1 as the update servers would, for running the editor without the
// internet: see docs/update.md.
//
//   tovin_update_server <folder> [--port N] [--mode normal|404|cut|silent] [--delay MS]
//                       [--max-requests N]

#include "LoopbackHttpServer.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Exits with 2 for bad arguments, which keeps them apart from the listen failure below, which
// exits with 1.
int Usage()
{
    std::fprintf(stderr, "usage: tovin_update_server <folder> [--port N] [--mode normal|404|cut|silent] "
                         "[--delay MS] [--max-requests N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    QCoreApplication application(argc, argv);
    CLoopbackHttpServer server(argv[1]);
    int port = 0;
    int maxRequests = 1000;
    // Options are read as pairs, so a last option with no value after it is skipped; any unknown
    // option name ends with usage.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--port") {
            // atoi gives 0 for a value that is not a number.
            port = std::atoi(value.c_str());
        } else if (option == "--delay") {
            server.SetDelayMs(std::atoi(value.c_str()));
        } else if (option == "--max-requests") {
            // Kept here as well because the polling loop below stops on it.
            maxRequests = std::atoi(value.c_str());
            server.SetMaxRequests(maxRequests);
        } else if (option == "--mode") {
            if (value == "normal")
                server.SetMode(CLoopbackHttpServer::Mode::Normal);
            else if (value == "404")
                server.SetMode(CLoopbackHttpServer::Mode::NotFound);
            else if (value == "cut")
                server.SetMode(CLoopbackHttpServer::Mode::Cut);
            else if (value == "silent")
                server.SetMode(CLoopbackHttpServer::Mode::Silent);
            else
                return Usage();
        } else {
            return Usage();
        }
    }
    // Checked before the cast so that an out-of-range port is rejected rather than wrapped; for
    // example, 70000 would become 4464.
    if (port < 0 || port > 65535 || !server.Start(static_cast<std::uint16_t>(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // Flushed at once so that a process reading stdout gets the address before any request
    // arrives.
    std::printf("%s\n", server.Address().c_str());
    std::fflush(stdout);
    // Stops by itself after its request limit.
    int last = -1;
    // last starts at -1, so the loop runs at least once even when maxRequests is 0.
    while (last < maxRequests) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int count = server.RequestCount();
        if (count != last) {
            // Prints only the paths added since the previous poll; for example, with last 3 and
            // count 5 it prints entries 3 and 4.
            for (std::size_t k = static_cast<std::size_t>(last < 0 ? 0 : last); k < static_cast<std::size_t>(count);
                 ++k)
                std::printf("GET %s\n", server.RequestedPaths()[k].c_str());
            std::fflush(stdout);
            last = count;
        }
    }
    server.Stop();
    return 0;
}
