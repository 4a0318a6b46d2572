#pragma once
// What the nextbots need from a player's networked avatar (MultiplayerAvatar, built with the
// room package). Until the avatar code fills these per-World hooks every one of them is
// empty and the room paths that need an avatar do nothing.
#include <functional>

#include "engine/core/World.h"

namespace engine {
class Transform;
}

namespace game {

class MultiplayerAvatar;

struct NextbotAvatarSeam {
    // The avatar's transform (what a nextbot chases).
    std::function<engine::Transform*(MultiplayerAvatar&)> transformOf;
    // The avatar's own isControlling flag (a synchronised field).
    std::function<bool(MultiplayerAvatar&)> isControlling;
    // MultiplayerAvatar.instance: this client's own avatar, or nullptr.
    std::function<MultiplayerAvatar*()> localAvatar;
    // Sets the local avatar's isControlling (synchronised to the room).
    std::function<void(MultiplayerAvatar&, bool)> setControlling;
    // The avatar's BroadcastControlling().
    std::function<void(MultiplayerAvatar&)> broadcastControlling;

    static NextbotAvatarSeam& Of(engine::World& world) { return world.Statics<NextbotAvatarSeam>(); }
};

}  // namespace game
