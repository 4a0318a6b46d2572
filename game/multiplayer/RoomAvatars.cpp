/*
 * Spawns this client's networked avatar at the player's position when the room menu reports a
 * join. Start wires both halves: the join event leads to EnsureLocalAvatar, and the client's spawn
 * event clears the request number that holds back a second request. Without a client or spawner
 * nothing is requested.
 */
#include "game/multiplayer/RoomAvatars.h"

#include "engine/core/World.h"
#include "engine/net/NetworkSpawner.h"
#include "engine/net/RoomClient.h"
#include "game/multiplayer/AvatarTemplate.h"
#include "game/multiplayer/NextbotsRoomMenu.h"
#include "game/player/Player.h"

namespace game {

void RoomAvatars::Start() {
    if (NextbotsRoomMenu* menu = NextbotsRoomMenu::instance(world()))
        menu->onJoinRoom.Subscribe(*this, [this](engine::IRoomTransport*, const std::string&,
                                                 const std::string&) { EnsureLocalAvatar(); });
    if (auto* c = world().TryService<engine::IRoomClient>())
        c->onSpawned.Subscribe(*this, [this](const engine::SpawnedObject& o) {
            if (o.mine && o.requestId == requested) requested = 0;
        });
}

void RoomAvatars::EnsureLocalAvatar() {
    auto* c = world().TryService<engine::IRoomClient>();
    engine::NetworkSpawner* s = spawner.get();
    // A second call before the spawn is confirmed stops here, so two quick joins ask for one
    // avatar.
    if (!c || !s || !c->InRoom() || requested != 0) return;
    for (const auto& [id, object] : c->spawned())
        if (object.mine && object.templateName == kAvatarTemplateName) return;
    engine::Vector3 at{};
    engine::Quaternion facing = engine::Quaternion::identity();
    if (Player* player = Player::instance()) {
        at = player->transform().position();
        facing = player->transform().rotation();
    }
    requested = s->Spawn(kAvatarTemplateName, at, facing);
}

}  // namespace game
