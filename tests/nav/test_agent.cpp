// NavMeshAgent: movement at its settings, arrival, avoidance, switching on and off.
#include <cmath>

#include "engine/core/Transform.h"
#include "tests/nav/NavFixture.h"

namespace navtest {
namespace {

using NavAgent = NavWorld;

TEST_F(NavAgent, WalksAroundAWallAtItsSpeedAndStopsAtStoppingDistance) {
    // The wall covers x from -4 to 4 and z from -0.5 to 0.5, right across the straight line to the
    // goal.
    ASSERT_TRUE(BakeFloor(20, {Block({0, 1, 0}, {8, 2, 1})}));
    engine::NavMeshAgent* agent = MakeAgent({0, 0, -5});
    agent->speed = 4.0f;
    agent->acceleration = 20.0f;
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 goal{0, 0, 5};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->hasPath());

    std::vector<Vector3> corners;
    // The same query without the agent gives the length of the way round, against which the travel
    // time is measured.
    ASSERT_TRUE(nav().CalculatePath({0, 0, -5}, goal, corners));
    float pathLength = 0;
    for (size_t i = 1; i < corners.size(); ++i) pathLength += Vector3::Distance(corners[i - 1], corners[i]);

    engine::Transform& t = agent->transform();
    Vector3 last = t.position();
    float fastest = 0, travelled = 0;
    int stepsToArrive = -1;
    for (int step = 0; step < 500; ++step) {
        world.RunFrames(1);
        Vector3 p = t.position();
        // The wall's half extents are grown by 0.3 m, so the agent's middle must keep that
        // distance and not just stay outside.
        EXPECT_FALSE(std::fabs(p.x) < 4.0f + 0.3f && std::fabs(p.z) < 0.5f + 0.3f) << "inside the wall";
        // A frame lasts 0.02 s, so a step of 0.08 m means 4 m/s.
        float v = Flat(p - last) / 0.02f;
        fastest = std::max(fastest, v);
        travelled += Flat(p - last);
        last = p;
        // Both conditions are needed: the agent is also slow when it sets off, and it is also near
        // the goal while still braking. The -1 makes only the first such step count.
        if (stepsToArrive < 0 && Flat(agent->velocity()) < 0.01f && Flat(p - goal) < 1.2f)
            stepsToArrive = step;
    }
    EXPECT_LE(fastest, 4.0f * 1.02f);
    EXPECT_GE(fastest, 4.0f * 0.95f);
    ASSERT_GE(stepsToArrive, 0) << "never arrived";
    // Travel time close to the path length at full speed (less the part not walked).
    float expected = (pathLength - 1.0f) / 4.0f;
    // A path of 13 m would give (13 - 1) / 4 = 3 s, so the arrival would have to fall between 2.8
    // and 4 s. The second allowed on top covers speeding up, braking and corners.
    EXPECT_LT(stepsToArrive * 0.02f, expected + 1.0f);
    EXPECT_GT(stepsToArrive * 0.02f, expected - 0.2f);
    EXPECT_NEAR(Flat(t.position() - goal), 1.0f, 0.2f);
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.2f);
    EXPECT_NEAR(t.position().y, 0.0f, 0.15f);
    // Straight through the wall it would be only 9 m up to the stopping distance, so more than 10
    // m shows the detour.
    EXPECT_GT(travelled, 10.0f);
}

TEST_F(NavAgent, ReachesTheGoalWithoutStoppingDistanceAndFacesItsWay) {
    ASSERT_TRUE(BakeFloor(20));
    engine::NavMeshAgent* agent = MakeAgent({-6, 0, 0});
    agent->angularSpeed = 360;
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    // The direction is read while the agent is still walking, since there is no velocity to face
    // after arrival.
    world.RunSeconds(1.0f);
    // Heading +x: forward turned toward the velocity.
    EXPECT_GT(agent->transform().forward().x, 0.95f);
    world.RunSeconds(4.0f);
    EXPECT_LT(Flat(agent->transform().position() - Vector3{6, 0, 0}), 0.1f);
    EXPECT_LT(Flat(agent->velocity()), 0.05f);
}

TEST_F(NavAgent, TwoAgentsHeadingToOnePointDoNotOverlap) {
    ASSERT_TRUE(BakeFloor(20));
    engine::NavMeshAgent* a = MakeAgent({-5, 0, -3}, "A");
    engine::NavMeshAgent* b = MakeAgent({5, 0, 3}, "B");
    ASSERT_TRUE(a->SetDestination({0, 0, 0}));
    ASSERT_TRUE(b->SetDestination({0, 0, 0}));
    float closest = 1e9f;
    for (int i = 0; i < 400; ++i) {
        world.RunFrames(1);
        if (i > 50) closest = std::min(closest, Flat(a->transform().position() - b->transform().position()));
    }
    // The agents may press into each other by up to 15 percent of their summed radii, as avoidance
    // steers them and does not hold them apart rigidly.
    EXPECT_GT(closest, (a->radius + b->radius) * 0.85f);
    // Both got there as far as the other lets them.
    EXPECT_LT(Flat(a->transform().position()), 1.5f);
    EXPECT_LT(Flat(b->transform().position()), 1.5f);
}

TEST_F(NavAgent, AnAgentSwitchedOffIgnoresDestinationsAndWhenOnSnapsToTheMesh) {
    ASSERT_TRUE(BakeFloor(20));
    engine::NavMeshAgent* agent = MakeAgent({2, 1.5f, 2});
    // Switching on put it on the floor below.
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.15f);
    EXPECT_EQ(nav().agentCount(), 1);

    // Off means out of the crowd at once: no frame is run before the count is read.
    agent->SetEnabled(false);
    EXPECT_EQ(nav().agentCount(), 0);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({-5, 0, -5}));
    EXPECT_FALSE(agent->hasPath());
    agent->transform().SetPosition({3, 2, 3});
    world.RunSeconds(1.0f);
    // Compared exactly: for a whole second an agent that is off must not write to its object's
    // transform, not even to pull it down to the floor.
    EXPECT_EQ(agent->transform().position(), (Vector3{3, 2, 3}));

    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().x, 3, 0.01f);
    EXPECT_NEAR(agent->transform().position().y, 0, 0.15f);
    EXPECT_FALSE(agent->hasPath());  // the old request did not survive
    // Half a second more shows that it stays there and does not set off for an old goal.
    world.RunSeconds(0.5f);
    EXPECT_NEAR(agent->transform().position().x, 3, 0.01f);
}

TEST_F(NavAgent, SpeedChangesTakeEffectAtRunTime) {
    ASSERT_TRUE(BakeFloor(60));
    engine::NavMeshAgent* agent = MakeAgent({-25, 0, 0});
    agent->speed = 2;
    agent->acceleration = 50;
    ASSERT_TRUE(agent->SetDestination({25, 0, 0}));
    // The first second lets the agent reach its speed, which takes 2 / 50 = 0.04 s, so the next
    // second measures steady walking: 2 m.
    world.RunSeconds(1.0f);
    float x0 = agent->transform().position().x;
    world.RunSeconds(1.0f);
    EXPECT_NEAR(agent->transform().position().x - x0, 2.0f, 0.1f);
    agent->speed = 6;
    world.RunSeconds(0.5f);
    x0 = agent->transform().position().x;
    world.RunSeconds(1.0f);
    EXPECT_NEAR(agent->transform().position().x - x0, 6.0f, 0.2f);
    // Stopping only holds the agent where it is. The path is kept, whereas switching the agent off
    // drops it.
    agent->isStopped = true;
    world.RunSeconds(0.5f);
    EXPECT_LT(Flat(agent->velocity()), 0.01f);
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavAgent, AccelerationLimitsHowFastItGetsGoing) {
    ASSERT_TRUE(BakeFloor(60));
    engine::NavMeshAgent* agent = MakeAgent({-25, 0, 0});
    agent->speed = 10;
    agent->acceleration = 5;
    ASSERT_TRUE(agent->SetDestination({25, 0, 0}));
    world.RunSeconds(1.0f);
    // From rest at 5 m/s² the agent has 5 m/s after one second and has covered 0.5 * 5 * 1² = 2.5
    // m. That is still below its speed of 10, so only the acceleration limits it.
    EXPECT_NEAR(Flat(agent->velocity()), 5.0f, 0.3f);
    EXPECT_NEAR(agent->transform().position().x, -25 + 2.5f, 0.3f);
}

TEST_F(NavAgent, FollowsADestinationThatKeepsMovingAndReplansForABigJump) {
    ASSERT_TRUE(BakeFloor(30, {Block({0, 1, 0}, {12, 2, 1})}));
    engine::NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    agent->speed = 6;
    Vector3 goal{-8, 0, 8};
    for (int i = 0; i < 200; ++i) {  // the goal slides along +x, 1 m per second
        goal.x += 0.02f;
        // A new destination each frame must not bring the agent to a halt or restart its walk.
        // After 200 frames the goal has moved 4 m, to x = -4.
        ASSERT_TRUE(agent->SetDestination(goal));
        world.RunFrames(1);
    }
    world.RunSeconds(1.0f);
    EXPECT_LT(Flat(agent->transform().position() - goal), 0.3f);
    // Far to the other side of the wall.
    ASSERT_TRUE(agent->SetDestination({8, 0, -8}));
    // From about (-4, 8) the straight line to (8, -8) crosses the wall near x = 2, so the old path
    // is of no use and a way round has to be found.
    world.RunSeconds(8.0f);
    EXPECT_LT(Flat(agent->transform().position() - Vector3{8, 0, -8}), 0.3f);
}

TEST_F(NavAgent, MovingTheObjectFromOutsideTeleportsTheAgent) {
    ASSERT_TRUE(BakeFloor(20));
    engine::NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    world.RunSeconds(0.5f);
    // Written straight to the transform, without telling the agent. The next frame must take this
    // over as its new place and not put the old one back.
    agent->transform().SetPosition({0, 0.5f, 6});
    world.RunFrames(1);
    EXPECT_NEAR(agent->transform().position().z, 6, 0.2f);
    world.RunSeconds(5.0f);  // still heads for its destination from there
    EXPECT_LT(Flat(agent->transform().position() - Vector3{5, 0, 0}), 0.2f);
    EXPECT_TRUE(agent->Warp({-3, 0, -3}));
    // Warp also moves the agent but drops its path, unlike the move through the transform above.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(agent->transform().position().x, -3, 0.01f);
}

TEST_F(NavAgent, ANewBakePlacesTheAgentsAgainAndAnAgentWithoutMeshWaits) {
    // Made before there is a mesh, the agent stays off it and refuses destinations. The bake
    // itself places it: no frame is run before the check.
    engine::NavMeshAgent* agent = MakeAgent({1, 0, 1});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({2, 0, 2}));
    ASSERT_TRUE(BakeFloor(20));
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    ASSERT_TRUE(BakeFloor(20));  // the map bakes again: the request carries over
    world.RunSeconds(3.0f);
    EXPECT_LT(Flat(agent->transform().position() - Vector3{5, 0, 5}), 0.2f);
}

TEST_F(NavAgent, ClimbsAnOffMeshLink) {
    // The second block reaches from x = 4 to 8 with its top at y = 3 and has no ramp, so the link
    // from (3.2, 0, 0) to (4.8, 3, 0) is the only way up.
    std::vector<engine::NavBakeSource> geo{Block({0, -0.5f, 0}, {20, 1, 20}), Block({6, 1.5f, 0}, {4, 3, 4})};
    ASSERT_TRUE(nav().Bake(geo, {}, {{{3.2f, 0, 0}, {4.8f, 3, 0}, true, 0}}));
    engine::NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6.5f, 3, 1}));
    world.RunSeconds(6.0f);
    // The full distance is used here and not Flat, so an agent waiting on the floor below the goal
    // fails.
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {6.5f, 3, 1}), 0.3f);
}

TEST_F(NavAgent, DestroyedAgentsLeaveTheCrowd) {
    ASSERT_TRUE(BakeFloor(20));
    engine::NavMeshAgent* agent = MakeAgent({0, 0, 0});
    ASSERT_EQ(nav().agentCount(), 1);
    world.Destroy(&agent->gameObject());
    // The frames let the destruction take effect before the count is read. The agent pointer must
    // not be used after this.
    world.RunFrames(2);
    EXPECT_EQ(nav().agentCount(), 0);
}

}  // namespace
}  // namespace navtest
