// Agents far from every player steer only every few steps and coast in between: they must
// still keep their speed, acceleration, walls and links as the agents close by do.
#include <cmath>

#include "engine/core/Transform.h"
#include "tests/nav/NavFixture.h"

namespace navtest {
namespace {

using NavAgentDetail = NavWorld;

// Nobody near: every agent gets the cheapest settings.
const Vector3 kFarAway{500, 0, 500};

struct Walk {
    int stepsToArrive = -1;
    bool enteredWall = false;
    float fastest = 0;
};

// An agent walks around a wall to a goal; the focus (when given) is where the player stands.
Walk WalkAroundWall(engine::World& world, engine::NavMesh& nav, const std::vector<Vector3>& focus) {
    Walk w;
    engine::GameObject* go = world.CreateGameObject("Agent");
    go->transform().SetPosition({0, 0, -5});
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->speed = 4.0f;
    agent->acceleration = 20.0f;
    const Vector3 goal{0, 0, 5};
    if (!agent->SetDestination(goal)) return w;
    nav.SetDetailFocus(focus);
    Vector3 last = go->transform().position();
    for (int step = 0; step < 500; ++step) {
        world.RunFrames(1);
        const Vector3 p = go->transform().position();
        if (std::fabs(p.x) < 4.0f + 0.3f && std::fabs(p.z) < 0.5f + 0.3f) w.enteredWall = true;
        w.fastest = std::max(w.fastest, Flat(p - last) / 0.02f);
        last = p;
        if (w.stepsToArrive < 0 && Flat(p - goal) < 0.1f) w.stepsToArrive = step;
    }
    world.Destroy(go);
    world.RunFrames(1);
    return w;
}

TEST_F(NavAgentDetail, AFarAgentWalksAroundAWallAsFastAsANearOne) {
    ASSERT_TRUE(BakeFloor(20, {Block({0, 1, 0}, {8, 2, 1})}));
    const Walk near = WalkAroundWall(world, nav(), {});
    ASSERT_GE(near.stepsToArrive, 0);
    // Watched from 15 to 25 m away (the middle settings), and from nowhere near.
    for (Vector3 focus : {Vector3{0, 0, 20}, kFarAway}) {
        const Walk far = WalkAroundWall(world, nav(), {focus});
        ASSERT_GE(far.stepsToArrive, 0) << "never arrived, watched from " << focus.z;
        EXPECT_FALSE(far.enteredWall) << focus.z;
        EXPECT_LE(far.fastest, 4.0f * 1.02f) << focus.z;
        EXPECT_NEAR(far.stepsToArrive, near.stepsToArrive, near.stepsToArrive * 0.05f) << focus.z;
    }
}

TEST_F(NavAgentDetail, FarAgentsGatherSpeedAtTheirAccelerationAndClimbLinks) {
    std::vector<engine::NavBakeSource> geo{Block({0, -0.5f, 0}, {60, 1, 60}), Block({6, 1.5f, 0}, {4, 3, 4})};
    ASSERT_TRUE(nav().Bake(geo, {}, {{{3.2f, 0, 0}, {4.8f, 3, 0}, true, 0}}));
    nav().SetDetailFocus({kFarAway});
    engine::NavMeshAgent* runner = MakeAgent({-25, 0, 20}, "Runner");
    runner->speed = 10;
    runner->acceleration = 5;
    ASSERT_TRUE(runner->SetDestination({25, 0, 20}));
    engine::NavMeshAgent* climber = MakeAgent({-5, 0, 0}, "Climber");
    ASSERT_TRUE(climber->SetDestination({6.5f, 3, 1}));
    world.RunSeconds(1.0f);
    EXPECT_NEAR(Flat(runner->velocity()), 5.0f, 0.5f);
    EXPECT_NEAR(runner->transform().position().x, -25 + 2.5f, 0.5f);
    world.RunSeconds(5.0f);
    EXPECT_LT(Vector3::Distance(climber->transform().position(), {6.5f, 3, 1}), 0.3f);
}

TEST_F(NavAgentDetail, FarAgentsHeadingToOnePointStillKeepApart) {
    ASSERT_TRUE(BakeFloor(30));
    nav().SetDetailFocus({kFarAway});
    std::vector<engine::NavMeshAgent*> crowd;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785f;
        crowd.push_back(MakeAgent({std::cos(a) * 10, 0, std::sin(a) * 10}));
        ASSERT_TRUE(crowd.back()->SetDestination({0, 0, 0}));
    }
    world.RunSeconds(8.0f);
    float closest = 1e9f;
    for (std::size_t i = 0; i < crowd.size(); ++i)
        for (std::size_t j = i + 1; j < crowd.size(); ++j)
            closest =
                std::min(closest, Flat(crowd[i]->transform().position() - crowd[j]->transform().position()));
    EXPECT_GT(closest, 0.5f) << "two far agents stand on top of each other";
}

}  // namespace
}  // namespace navtest
