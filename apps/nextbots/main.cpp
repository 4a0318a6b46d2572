// The game: parses the command line, makes one World with its services, registers the
// scenes and runs the frame loop until quit, a frame limit, the end of a script or a signal.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "apps/nextbots/CommandLine.h"
#include "apps/nextbots/GameApp.h"

namespace {

// Set from the signal handler only; the loop polls it. A process-wide flag is the one
// thing a signal handler may safely touch.
volatile std::sig_atomic_t stopSignal = 0;

void OnSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    game::CommandLineResult parsed = game::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::cerr << "nextbots: " << parsed.error << "\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << game::CommandLineHelp("nextbots");
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return game::RunGame(parsed.options, [] { return stopSignal != 0; });
}
