#pragma once
// Builders of the map scenes: the map itself, its light and canvas, then every subsystem's
// set-up step in a fixed order.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/map/MapLoader.h"

namespace game {

// The shipped maps, in menu order.
const std::vector<std::string>& MapSceneNames();
// Registers every map scene. Its file is read and its nav mesh baked off the main thread
// when the scene loads asynchronously (from "Loading Scene"); a plain load does both at once.
void RegisterMapScenes(engine::World& world);
// Builds the map scene `name` into the World's scene being loaded. A map that cannot be
// read is logged, recorded as the World's MapLoadFailure (a headless run ends on it) and the
// game goes back to the menu, which shows why.
void BuildMapScene(engine::World& world, const std::string& name);
void BuildMapScene(engine::World& world, const std::string& name, engine::PreparedMap& prepared);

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
