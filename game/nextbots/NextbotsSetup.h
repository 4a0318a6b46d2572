#pragma once
// Scene set-up of the nextbots: the "Nextbots controller" (with its nextbot templates, the
// content descriptors and the nextbot respawn points), its play-as-nextbot option in the
// canvas ("PlayAsNextbotButton" with its tick mark "Tick") and the "Noise" overlay.
//
// SetUpNextbots expects the map (markers "NextbotRespawnPoints") and, when present, the
// "Player Controller" and the player made before it (it wires the player's switch button to
// the controller). SetUpNoise expects the scene canvas (ctx.canvas).
#include <string>
#include <vector>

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
// With `validIds` (the ids that exist), any other id is refused too, and the error lists them.
bool ParseNextbotsOption(engine::World& world, const std::string& list, std::string& error,
                         const std::vector<int>* validIds = nullptr);
// The ids that exist as a short text: "0 to 7, 9".
std::string DescribeIds(std::vector<int> ids);

}  // namespace game
