#pragma once
// Every scene of the game, registered by name with its builder.
#include <string>

#include "engine/core/World.h"

namespace game {

void RegisterScenes(engine::World& world);
// The scene the game starts in when no other is asked for.
std::string FirstSceneName();

}  // namespace game
