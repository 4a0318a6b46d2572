#pragma once
// Who owns the room, for the checks on calls only the owner may make ("ThrowSettings").
// The room package's owner record fills the hook when it lands; while it is empty no remote
// client counts as the owner, so an owner-only call from another client is refused.
#include <functional>
#include <string>

#include "engine/core/World.h"

namespace game {

struct RoomOwnerSeam {
    // The user name of the room's owner; "" when unknown.
    std::function<std::string()> ownerUserName;

    static RoomOwnerSeam& Of(engine::World& world) { return world.Statics<RoomOwnerSeam>(); }
    static std::string OwnerName(engine::World& world) {
        auto& s = Of(world);
        return s.ownerUserName ? s.ownerUserName() : std::string{};
    }
};

}  // namespace game
