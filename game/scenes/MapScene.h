#pragma once
// Builders of the map scenes: the map itself, its light and canvas, then every subsystem's
// set-up step in a fixed order.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace game {

// The shipped maps, in menu order.
const std::vector<std::string>& MapSceneNames();
// Builds the map scene `name` into the World's scene being loaded. A map that cannot be
// read is logged and the game goes back to the first scene.
void BuildMapScene(engine::World& world, const std::string& name);

}  // namespace game
