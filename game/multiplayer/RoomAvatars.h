#pragma once
// Asks the room for this client's avatar once it is in a room and has none there yet (a
// reloaded scene gets the room's avatars back from the spawner, its own included).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class NetworkSpawner;
}

namespace game {

class RoomAvatars : public engine::Component {
public:
    NB_TYPENAME(RoomAvatars)
    engine::Ref<engine::NetworkSpawner> spawner;

    void Start() override;
    // Requests the local avatar unless the room has one of this client's already.
    void EnsureLocalAvatar();

private:
    unsigned requested = 0;  // the request on its way, 0 when none
};

}  // namespace game
