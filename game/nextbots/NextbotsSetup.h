#pragma once
// Scene set-up of the nextbots: the "Nextbots controller" (with its nextbot templates, the
// content descriptors and the nextbot respawn points) and the "Noise" overlay.
//
// SetUpNextbots expects the map (markers "NextbotRespawnPoints") and, when present, the
// "Player Controller" made before it. SetUpNoise expects the scene canvas (ctx.canvas).
#include <string>

#include "engine/core/World.h"
#include "game/common/MapSceneContext.h"

namespace game {

class NextbotsManager;

void SetUpNextbots(MapSceneContext& ctx);
void SetUpNoise(MapSceneContext& ctx);

// The offline nextbot template: a nav-mesh agent, a 3D looping sound source with a custom
// roll-off, and one camera-facing picture on a child object. `manager` is the content.
engine::Prefab MakeNextbotPrefab(engine::World& world, NextbotsManager* manager, bool networked = false);

// Parses "ID:COUNT,ID:COUNT" into NextbotsManager::nbsInGame of `world` (replacing it). Ids are
// ints (negative is the null nextbot), counts 1 or more; a repeated id adds to its count.
// False, with `error` saying what is wrong and the list unchanged, on bad input.
bool ParseNextbotsOption(engine::World& world, const std::string& list, std::string& error);

}  // namespace game
