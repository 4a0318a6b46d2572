/*
 * Rebuilds the fence row: old children are destroyed, each place is probed with a downward ray,
 * and a fence is set at the hit point. Turning the fences is a separate last pass, because each
 * one needs the next one's final position.
 */
#include "game/world/FenceSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LODGroup.h"

namespace game {

engine::Vector3 FenceSpawner::PlaceOrigin(int i) const {
    // With fencesDistance 2, place 3 lies 6 units ahead; place 0 is the spawner's own position.
    return transform().position() + transform().forward() * (fencesDistance * static_cast<float>(i));
}

void FenceSpawner::SpawnFences() {
    // A copy: destroying a child changes the list being walked.
    for (engine::Transform* child : std::vector<engine::Transform*>(transform().children()))
        world().DestroyImmediate(&child->gameObject());
    debugRays.clear();

    auto& physics = world().Service<engine::PhysicsWorld>();
    engine::Transform* into = parent ? parent.get() : &transform();
    for (int i = 0; i < fencesCount; ++i) {
        const engine::Vector3 origin = PlaceOrigin(i);
        engine::RaycastHit hit;
        // A miss leaves a gap and doesn't shift later places, since each origin depends on i
        // alone.
        if (!physics.Raycast(origin, engine::Vector3::down(), kGroundRay, hit)) continue;
        if (!fence) continue;
        engine::GameObject* copy = world().Instantiate(fence, into);
        if (!copy) continue;
        copy->transform().SetPosition(hit.point + engine::Vector3::up() * fencesHeight);
        debugRays.push_back(
            {origin, engine::Vector3::down() * kGroundRay, engine::Color::red(), kDebugRaySeconds});
        if (copy->transform().childCount() > 0)
            if (auto* lod = copy->transform().GetChild(0)->gameObject().GetComponent<engine::LODGroup>())
                lod->SetEnabled(lodEnable);
    }

    const auto& row = transform().children();
    // Comparing k + 1 with the size avoids the unsigned wrap that size() - 1 would give on an
    // empty row.
    for (std::size_t k = 0; k + 1 < row.size(); ++k) row[k]->LookAt(row[k + 1]->position());
}

}  // namespace game
