// The shipped maps' layout as a player meets it at a (re)spawn: no nextbot starts within a
// short run of any player respawn point, and every player respawn point faces open space.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/nextbots/NextbotsController.h"
#include "game/player/PlayerController.h"
#include "tests/e2e/GameFixture.h"

namespace {

constexpr float kLeastChaseWay = 30.0f;  // metres of path from a player to a nextbot start
constexpr float kLeastOpenView = 6.0f;   // metres clear in front of a fresh player

float WayLength(const std::vector<engine::Vector3>& corners) {
    float sum = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        sum += engine::Vector3::Distance(corners[i - 1], corners[i]);
    return sum;
}

class MapLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(MapLayout, NextbotsStartFarAlongThePathFromEveryPlayerRespawnPoint) {
    e2e::GameOptions o;
    o.scene = GetParam();
    e2e::Game g(o);
    ASSERT_TRUE(g.ok);
    auto& nav = g.world.Service<engine::NavMesh>();
    auto* players = game::PlayerController::instance();
    auto* bots = game::NextbotsController::instance();
    ASSERT_TRUE(players && bots && bots->respawnPointsObject);
    ASSERT_FALSE(players->respawnPoints.empty());
    ASSERT_FALSE(bots->respawnPointsObject->children().empty());
    for (const auto& p : players->respawnPoints) {
        engine::NavMeshHit from;
        ASSERT_TRUE(nav.SamplePosition(p->position(), 2.0f, from)) << p->gameObject().name();
        for (engine::Transform* b : bots->respawnPointsObject->children()) {
            engine::NavMeshHit to;
            ASSERT_TRUE(nav.SamplePosition(b->position(), 2.0f, to)) << b->gameObject().name();
            std::vector<engine::Vector3> corners;
            if (!nav.CalculatePath(from.position, to.position, corners)) continue;  // no way at all
            EXPECT_GE(WayLength(corners), kLeastChaseWay)
                << p->gameObject().name() << " to " << b->gameObject().name();
        }
    }
}

TEST_P(MapLayout, APlayerPlacedOnARespawnPointLooksIntoOpenSpace) {
    e2e::GameOptions o;
    o.scene = GetParam();
    e2e::Game g(o);
    ASSERT_TRUE(g.ok);
    auto* players = game::PlayerController::instance();
    ASSERT_NE(players, nullptr);
    auto& physics = g.world.Service<engine::PhysicsWorld>();
    for (const auto& p : players->respawnPoints) {
        const engine::Vector3 eye = p->position() + engine::Vector3{0.0f, 0.5f, 0.0f};
        engine::RaycastHit hit;
        const bool blocked = physics.Raycast(eye, p->forward(), kLeastOpenView, hit);
        EXPECT_FALSE(blocked) << p->gameObject().name() << " faces "
                              << (blocked && hit.collider ? hit.collider->gameObject().name() : "") << " at "
                              << hit.distance << " m";
    }
    // A respawn puts the body on the point with the point's heading.
    for (int i = 0; i < 6; ++i) {
        players->TeleportPlayerRandom();
        for (const auto& p : players->respawnPoints) {
            if (engine::Vector3::Distance(p->position(), g.player->transform().position()) > 0.01f) continue;
            EXPECT_NEAR(engine::Vector3::Dot(g.player->transform().forward(), p->forward()), 1.0f, 1e-3f)
                << p->gameObject().name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, MapLayout, ::testing::Values("Yard", "Building", "Maze"));

}  // namespace
