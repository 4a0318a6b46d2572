#pragma once
// Lays a row of fences on the ground: `fencesCount` places along the spawner's forward
// direction, `fencesDistance` apart, each dropped onto the ground below it (a ray of at most
// 100 units) and raised by `fencesHeight`; places without ground get no fence. Every fence
// but the last faces the next one. A level-building step: the fence tool runs it on a map.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

class FenceSpawner : public engine::Component {
public:
    NB_TYPENAME(FenceSpawner)
    NB_METHODS(FenceSpawner, engine::Component, {"SpawnFences", &FenceSpawner::SpawnFences})

    static constexpr float kGroundRay = 100.0f;
    static constexpr float kDebugRaySeconds = 3.0f;

    // A ray a debug view may draw for a while.
    struct DebugRay {
        engine::Vector3 origin;
        engine::Vector3 direction;
        engine::Color color;
        float duration;
    };

    float fencesDistance = 0.0f;
    float fencesHeight = 0.0f;
    int fencesCount = 0;
    bool lodEnable = false;
    engine::Ref<engine::Transform> parent;  // where new fences go; the spawner's own by default
    engine::Prefab fence;                   // its first child may carry a LODGroup

    std::vector<DebugRay> debugRays;  // the rays of the last run

    // The origin of fence place i.
    engine::Vector3 PlaceOrigin(int i) const;
    void SpawnFences();
};

}  // namespace game
