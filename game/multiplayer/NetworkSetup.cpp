#include "game/multiplayer/NetworkSetup.h"

#include "game/multiplayer/NextbotsRoomMenu.h"

namespace game {

void SetUpNetwork(MapSceneContext& ctx) {
    engine::GameObject* network = ctx.world.CreateGameObject("Network");
    auto* menu = network->AddComponent<NextbotsRoomMenu>();
    // Single-player play: this client decides everything a room leaves to its owner.
    menu->isOwner = true;
    menu->isMultiplayer = false;
}

}  // namespace game
