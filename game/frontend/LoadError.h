#pragma once
// Why the last map could not be loaded: set where the load failed, shown and cleared by the
// menu the game returns to.
#include <string>

#include "engine/core/World.h"

namespace game {

struct LoadErrorState {
    std::string message;
};

inline void ReportLoadError(engine::World& world, std::string message) {
    world.Statics<LoadErrorState>().message = std::move(message);
}

inline std::string TakeLoadError(engine::World& world) {
    return std::exchange(world.Statics<LoadErrorState>().message, std::string());
}

}  // namespace game
