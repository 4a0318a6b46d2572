#pragma once
// The flat floor most movement tests stand on: a static box collider whose top is at y = 0.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace nbtest {

inline engine::BoxCollider* AddFloor(engine::World& world, float width) {
    engine::GameObject* floor = world.CreateGameObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    auto* box = floor->AddComponent<engine::BoxCollider>();
    box->size = {width, 1, width};
    box->Rebuild();  // the collider entered the world with its default size
    return box;
}

}  // namespace nbtest
