// nextbots-server: the room server of the game. Logs to stdout; stops cleanly on SIGINT or
// SIGTERM, telling every client that the server stops.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "apps/nextbots-server/RoomServer.h"

namespace {

void PrintLine(const std::string& line) {
    std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::gmtime(&t));
    std::cout << stamp << " " << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    nbserver::ParsedOptions parsed = nbserver::ParseServerOptions(args);
    if (!parsed.options) {
        (parsed.error ? std::cerr : std::cout) << parsed.message;
        return parsed.error ? 2 : 0;
    }

    // The stop signals are taken synchronously between services, so no handler runs inside
    // the server's state.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    nbserver::RoomServer server(*parsed.options, PrintLine);
    if (!server.Start()) return 1;
    const timespec noWait{0, 0};
    while (true) {
        int sig = sigtimedwait(&stopSignals, nullptr, &noWait);
        if (sig == SIGINT || sig == SIGTERM) {
            PrintLine(std::string("Signal ") + (sig == SIGINT ? "SIGINT" : "SIGTERM") + " received");
            break;
        }
        server.Service(10);
    }
    server.Shutdown();
    return 0;
}
