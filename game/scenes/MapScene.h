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
// read is logged, recorded as the World's MapLoadFailure and the game goes to the "Empty"
// scene, which shows the error on screen.
void BuildMapScene(engine::World& world, const std::string& name);

// The last map that failed to load in this World; `failed` stays false while every map loads.
// A headless run ends with exit code 1 on it.
struct MapLoadFailure {
    bool failed = false;
    std::string map;
    std::string reason;
};
const MapLoadFailure& LastMapLoadFailure(engine::World& world);
// Puts the failure's message on screen (the "Empty" scene's content after a failure).
void ShowMapLoadFailure(engine::World& world);

}  // namespace game
