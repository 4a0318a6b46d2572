/*
 * Casts a ray down once at start and moves the object, in height only, onto the first hit that is
 * not its own.
 */
#include "game/world/SnapToGround.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

void SnapToGround::Start() {
    engine::Transform& t = transform();
    const engine::Vector3 origin = t.position() + engine::Vector3::up() * probeAbove;
    // The length includes the lift of the start point: by default 2 + 10 = 12, which ends 10 below
    // the object.
    for (const engine::RaycastHit& hit : world().Service<engine::PhysicsWorld>().RaycastAll(
             origin, engine::Vector3::down(), probeAbove + reach)) {
        engine::Transform* hitTransform = hit.transform();
        if (hitTransform && (hitTransform == &t || hitTransform->IsChildOf(t))) continue;
        t.SetPosition({t.position().x, hit.point.y + height, t.position().z});
        return;
    }
}

}  // namespace game
