#include "game/multiplayer/RoomManager.h"

#include "engine/core/World.h"

namespace game {

RoomManager* RoomManager::instance(engine::World& world) {
    return world.Singleton<RoomManager>();
}

void RoomManager::Awake() {
    // The record is known to the room under one fixed id, on every map scene.
    if (engine::IRoomTransport* t = transport()) t->Register(*this, engine::kOwnerRecordNetworkId, true);
}

void RoomManager::Start() {
    world().SetSingleton(this);
}

}  // namespace game
