#pragma once
// Worlds for tests. The log stays in memory (tests read world.log().History()) instead of
// echoing to stderr, so expected warnings do not clutter the test output.
#include "engine/core/World.h"

namespace nbtest {

inline engine::WorldOptions QuietOptions(bool headless = true) {
    engine::WorldOptions o;
    o.headless = headless;
    o.echoLogToStderr = false;
    return o;
}

// A quiet headless World that is the current one for as long as this object lives.
struct QuietWorld {
    engine::World world{QuietOptions()};
    engine::WorldScope scope{world};
};

}  // namespace nbtest
