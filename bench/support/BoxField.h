#pragma once
// The map the physics-side benchmarks share: a 100 m floor with 200 boxes of random size and
// yaw, the same every run (fixed seed).
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace nbbench {

inline void BuildBoxField(engine::World& world, const std::string& floorTag = "Untagged") {
    using namespace engine;
    auto* floor = world.CreateGameObject("Floor")->AddComponent<BoxCollider>();
    floor->gameObject().SetTag(floorTag);
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->size = {100, 1, 100};
    floor->Rebuild();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-48, 48), width(0.5f, 4), tall(0.2f, 3), yaw(0, 90);
    for (int i = 0; i < 200; ++i) {
        auto* box = world.CreateGameObject("Box")->AddComponent<BoxCollider>();
        float h = tall(rng);
        box->transform().SetPositionAndRotation({pos(rng), h * 0.5f, pos(rng)},
                                                Quaternion::Euler(0, yaw(rng), 0));
        box->size = {width(rng), h, width(rng)};
        box->Rebuild();
    }
}

}  // namespace nbbench
