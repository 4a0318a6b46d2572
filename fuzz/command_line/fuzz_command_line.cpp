// The game's command line on arbitrary arguments (the input split at NUL bytes): bad options
// are refused with a message, and accepted numbers are within their ranges.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/nextbots/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    game::CommandLineResult r = game::ParseCommandLine(args);
    if (!r.ok()) return 0;
    const game::CommandLine& o = r.options;
    if (o.frames < -1 || o.gameMode < -1 || o.gameMode > 2 || o.difficulty < -1 || o.difficulty > 3 ||
        o.width < 64 || o.height < 64)
        std::abort();
    return 0;
}
