#pragma once
// The online side of a map scene. SetUpNetwork adds the online state (the object "Network"
// with its NextbotsRoomMenu, offline until a room is joined), the owner record, the chat line
// and the spawner that builds every user's avatar. SetUpRoomMenu adds the room menu's screen
// inside the in-game settings panel (made by the in-game menu's step). RegisterSceneSync
// gives every synchronised component of the scene its network id, the same on every client:
// it runs last, once the scene holds all of them.
#include "game/common/MapSceneContext.h"

namespace game {

void SetUpNetwork(MapSceneContext& ctx);
void SetUpRoomMenu(MapSceneContext& ctx);
void RegisterSceneSync(engine::World& world);

}  // namespace game
