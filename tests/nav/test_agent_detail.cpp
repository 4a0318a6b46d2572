// Agents far from every player steer only every few steps and coast in between, and those a
// few metres away steer with cheaper settings: they must still keep their speed,
// acceleration, walls and links as the agents close by do, and keep apart.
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

TEST_F(NavAgentDetail, AnAgentAFewMetresFromThePlayerWalksAroundAWallAsTheNearestDo) {
    ASSERT_TRUE(BakeFloor(20, {Block({0, 1, 0}, {8, 2, 1})}));
    const Walk nearest = WalkAroundWall(world, nav(), {});
    ASSERT_GE(nearest.stepsToArrive, 0);
    // The player stands 8 m above the wall: 8 to 9.5 m from the agent's way round it.
    const Walk watched = WalkAroundWall(world, nav(), {{0, 8, 0}});
    ASSERT_GE(watched.stepsToArrive, 0);
    EXPECT_FALSE(watched.enteredWall);
    EXPECT_LE(watched.fastest, 4.0f * 1.02f);
    EXPECT_NEAR(watched.stepsToArrive, nearest.stepsToArrive, nearest.stepsToArrive * 0.05f);
}

TEST_F(NavAgentDetail, TwoAgentsAFewMetresFromThePlayerStepAsideForEachOther) {
    ASSERT_TRUE(BakeFloor(30));
    // The player stands 8 m above the crossing, and then nowhere near (the full settings).
    for (const std::vector<Vector3>& focus : {std::vector<Vector3>{{0, 8, 0}}, std::vector<Vector3>{}}) {
        nav().SetDetailFocus(focus);
        engine::NavMeshAgent* east = MakeAgent({-5, 0, 0}, "East");
        engine::NavMeshAgent* west = MakeAgent({5, 0, 0.1f}, "West");
        ASSERT_TRUE(east->SetDestination({5, 0, 0}));
        ASSERT_TRUE(west->SetDestination({-5, 0, 0.1f}));
        float closest = 1e9f;
        for (int step = 0; step < 250; ++step) {
            world.RunFrames(1);
            closest = std::min(closest, Flat(east->transform().position() - west->transform().position()));
        }
        // Two bodies of 1 m that only bumped would pass at 1 m: they step aside before that.
        EXPECT_GT(closest, 1.2f) << focus.size();
        EXPECT_LT(Flat(east->transform().position() - Vector3{5, 0, 0}), 0.2f) << focus.size();
        world.Destroy(&east->gameObject());
        world.Destroy(&west->gameObject());
        world.RunFrames(1);
    }
}

TEST_F(NavAgentDetail, AgentsClosingInOnThePlayerFromAllSidesKeepApartAndReachIt) {
    ASSERT_TRUE(BakeFloor(40));
    // They set out 9 m from the player (the cheaper settings) and end beside it (the full ones).
    const Vector3 player{0, 0, 0};
    nav().SetDetailFocus({player});
    std::vector<engine::NavMeshAgent*> crowd;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f;
        crowd.push_back(MakeAgent({std::cos(a) * 9, 0, std::sin(a) * 9}));
        crowd.back()->speed = 5.0f;
        crowd.back()->stoppingDistance = 1.0f;
    }
    float closest = 1e9f;
    for (int step = 0; step < 300; ++step) {
        for (engine::NavMeshAgent* a : crowd) ASSERT_TRUE(a->SetDestination(player));
        world.RunFrames(1);
        if (step < 100) continue;  // the ring closes in first
        for (std::size_t i = 0; i < crowd.size(); ++i)
            for (std::size_t j = i + 1; j < crowd.size(); ++j)
                closest = std::min(closest,
                                   Flat(crowd[i]->transform().position() - crowd[j]->transform().position()));
    }
    EXPECT_GT(closest, 0.6f) << "two agents stand on top of each other";
    // Twelve bodies of 1 m ring the player: the ring is at most about two bodies deep.
    for (engine::NavMeshAgent* a : crowd)
        EXPECT_LT(Flat(a->transform().position() - player), 3.5f) << a->gameObject().name();
}

}  // namespace
}  // namespace navtest
