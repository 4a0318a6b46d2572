#pragma once
// The room's owner record: the user name of the room's owner, one synchronised name under
// the room's owner-record id. The server keeps it and decides who may write it (a claim only
// while it is empty or its owner has left); when the owner leaves, the server hands it to
// one remaining member, and every client reads the new name from here.
#include <string>

#include "engine/net/SyncComponent.h"

namespace engine {
class World;
}

namespace game {

class RoomManager : public engine::SyncComponent {
public:
    NB_TYPENAME(RoomManager)

    // "" while the room has no owner (and offline).
    engine::SyncVar<std::string> ownerName{*this, engine::kOwnerRecordField, std::string()};

    // The scene's owner record, once it has started.
    static RoomManager* instance(engine::World& world);

    void Awake() override;
    void Start() override;
};

}  // namespace game
