#pragma once
// A headless World set up as the game binary sets up its own: the shipped content, a display,
// input, sound, the UI and its event system, and every scene of the game registered.
#include "engine/core/World.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/Scenes.h"

namespace nbtest {

inline void StartGameServices(engine::World& world) {
    game::StartGameServices(world, NB_CONTENT_DIR);
    game::RegisterScenes(world);
}

}  // namespace nbtest
