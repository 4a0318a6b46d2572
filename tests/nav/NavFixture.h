#pragma once
// A flat floor with optional blocks, baked into a World's nav mesh.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/support/TestWorld.h"

namespace navtest {

using engine::Quaternion;
using engine::Vector3;

inline engine::NavBakeSource Block(Vector3 center, Vector3 size, bool walkable = true) {
    return engine::NavBakeSource::FromMesh(*engine::MeshData::Box(size), center, Quaternion::identity(),
                                           Vector3::one(), walkable);
}

class NavWorld : public ::testing::Test {
protected:
    NavWorld() : world(nbtest::QuietOptions()) {}
    engine::NavMesh& nav() { return world.Service<engine::NavMesh>(); }
    // A floor of `size` metres with its top at y = 0, plus `extra` blocks.
    bool BakeFloor(float size, std::vector<engine::NavBakeSource> extra = {}) {
        extra.push_back(Block({0, -0.5f, 0}, {size, 1, size}));
        return nav().Bake(extra, engine::NavBakeSettings{});
    }
    engine::NavMeshAgent* MakeAgent(Vector3 at, const char* name = "Agent") {
        engine::GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(at);
        return go->AddComponent<engine::NavMeshAgent>();
    }
    engine::World world;
};

inline float Flat(Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace navtest
