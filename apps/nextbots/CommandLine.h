#pragma once
// The game's command line: the contract that tests, benchmarks and players use. It lives
// with the game's program: the engine knows nothing of nextbots, modes or difficulties.
#include <optional>
#include <string>
#include <vector>

namespace game {

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::string scene;  // start here instead of the first scene
    int frames = -1;    // quit after this many frames; -1 runs until quit
    unsigned seed = 1;
    bool seedGiven = false;
    std::string prefsPath;  // empty: the user's preferences file
    std::string scriptPath;
    std::string screenshotPath;  // written before quitting (desktop client)
    std::string nextbots;        // "ID:COUNT,ID:COUNT": the nextbots of the next game
    int gameMode = -1;           // 0 coins, 1 survival, 2 escape; -1 keeps the stored choice
    int difficulty = -1;         // 0..3; -1 keeps the stored choice
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string server;  // room server "host" or "host:port"; empty: the stored setting
};

struct CommandLineResult {
    CommandLine options;
    std::string error;
    bool ok() const { return error.empty(); }
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp(const std::string& program);

}  // namespace game
