#pragma once
// Adds the player controller of a map scene: "Player Controller" with the map's respawn
// points (ctx.Markers("RespawnPoints")), the rag doll with its camera and light, the
// countdown text of the death view and the hidden respawn screen with its button.
// Needs the player ("Player") set up before it; the timer, set up later, links itself.
#include "game/common/MapSceneContext.h"

namespace game {

void SetUpPlayerController(MapSceneContext& ctx);

}  // namespace game
