/*
 * Gives callers one session to ask whether or not the World is online: the online state when one
 * is found, otherwise the World's offline answers, so Of never comes back empty-handed.
 */
#include "game/common/RoomSession.h"

#include "engine/core/World.h"

namespace game {

std::vector<IRoomAvatar*> IRoomSession::GetAliveUsers() const {
    std::vector<IRoomAvatar*> alive;
    for (IRoomAvatar* avatar : UsersInRoom())
        if (avatar && avatar->IsAlive()) alive.push_back(avatar);
    return alive;
}

namespace session {

IRoomSession* Find(engine::World& world) {
    return IRoomSession::instance(world);
}

IRoomSession& Of(engine::World& world) {
    if (IRoomSession* online = Find(world)) return *online;
    return world.Statics<OfflineRoomSession>();
}

}  // namespace session

}  // namespace game
