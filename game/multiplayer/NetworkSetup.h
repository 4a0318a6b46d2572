#pragma once
// Adds the online state of a map scene: the object "Network" with its NextbotsRoomMenu,
// offline (not in a room, owner, no users). The room menu's own screen comes later.
#include "game/common/MapSceneContext.h"

namespace game {

void SetUpNetwork(MapSceneContext& ctx);

}  // namespace game
