#include "game/world/ObjectRotation.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void ObjectRotation::Update() {
    // A zero axis has no direction to turn about (normalising it would give NaN).
    if (axis.sqrMagnitude() < 1e-10f) return;
    engine::Transform& t = transform();
    t.RotateAround(t.position(), axis, speed * world().time().deltaTime());
}

}  // namespace game
