#pragma once
// The game's run: World, services, scenes, optional script, frame loop.
#include <functional>

#include "apps/nextbots/CommandLine.h"

namespace game {

// Returns the process exit code: 0 done, 1 a script expectation failed, 2 bad input.
int RunGame(const CommandLine& options, const std::function<bool()>& stopRequested);

}  // namespace game
