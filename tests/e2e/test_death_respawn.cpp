// A chase on a shipped map played whole: three nextbots catch a player standing at its
// respawn point, it dies into the rag doll, the respawn screen comes up, the respawn button
// puts it back on a respawn point alive and protected, and they catch it again.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTester.h"
#include "game/nextbots/NextbotsController.h"
#include "game/player/PlayerController.h"
#include "game/world/Timer.h"
#include "tests/e2e/GameFixture.h"

namespace {

// Frames until `done` holds, at most `limit`; -1 when it never did.
template <class F>
int RunUntil(engine::World& world, int limit, F done) {
    for (int f = 0; f < limit; ++f) {
        if (done()) return f;
        world.RunFrames(1);
    }
    return done() ? limit : -1;
}

bool OnARespawnPoint(game::PlayerController& controller, engine::Vector3 at) {
    for (const auto& point : controller.respawnPoints)
        if (point && engine::Vector3::Distance(point->position(), at) < 0.05f) return true;
    return false;
}

class CaughtTwice : public ::testing::TestWithParam<const char*> {};

TEST_P(CaughtTwice, DiesRespawnsOnARespawnPointAndIsCaughtAgain) {
    e2e::GameOptions o;
    o.scene = GetParam();
    o.nextbots = "2:3";  // three of the medium tier
    o.seed = 5;
    e2e::Game g(o);
    ASSERT_TRUE(g.ok);
    engine::World& world = g.world;
    game::Player& player = *g.player;
    auto* controller = game::PlayerController::instance();
    ASSERT_NE(controller, nullptr);
    auto* nextbots = game::NextbotsController::instance();
    ASSERT_NE(nextbots, nullptr);
    EXPECT_EQ(nextbots->nextbots.size(), 3u);
    ASSERT_FALSE(controller->respawnPoints.empty());
    EXPECT_TRUE(OnARespawnPoint(*controller, player.transform().position()));
    engine::GameObject* respawnScreen = engine::ui::FindByPath(world, "Respawn Canvas");
    ASSERT_NE(respawnScreen, nullptr);
    EXPECT_FALSE(respawnScreen->activeInHierarchy());

    int deaths = 0, respawns = 0;
    auto sub1 = player.onDeath.Subscribe([&deaths] { ++deaths; });
    auto sub2 = player.onRespawn.Subscribe([&respawns] { ++respawns; });

    // The player stands still; a minute of game time is plenty for three chasers.
    int caught = RunUntil(world, 3000, [&] { return player.isDeath; });
    ASSERT_GE(caught, 0) << "not caught in 60 s; health " << player.healthBar.value;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(player.healthBar.value, 0);
    EXPECT_TRUE(controller->playerDeath);
    engine::GameObject* doll = controller->playerRigdoll.get();
    ASSERT_NE(doll, nullptr);
    EXPECT_TRUE(doll->activeInHierarchy());
    EXPECT_LT(engine::Vector3::Distance(doll->transform().position(), player.transform().position()), 3.0f);
    EXPECT_FALSE(engine::ui::FindByPath(world, "Canvas/JoystickField")->activeInHierarchy());
    EXPECT_FALSE(game::Timer::instance()->isWork);

    // The respawn screen comes after the 5 s countdown, not before.
    world.RunFrames(240);
    EXPECT_FALSE(respawnScreen->activeInHierarchy());
    ASSERT_GE(RunUntil(world, 20, [&] { return respawnScreen->activeInHierarchy(); }), 0);
    EXPECT_TRUE(player.isDeath);
    EXPECT_EQ(deaths, 1) << "a dead player dies once";

    ASSERT_TRUE(engine::ui::Click(world, "Respawn Canvas/Respawn"));
    EXPECT_EQ(respawns, 1);
    EXPECT_FALSE(player.isDeath);
    EXPECT_FALSE(controller->playerDeath);
    EXPECT_EQ(player.healthBar.value, 100);
    EXPECT_EQ(player.healthBar.valueText->text, "100");
    EXPECT_FALSE(respawnScreen->activeInHierarchy());
    EXPECT_TRUE(OnARespawnPoint(*controller, player.transform().position()))
        << "respawned at " << player.transform().position().x << ", " << player.transform().position().y
        << ", " << player.transform().position().z;
    EXPECT_TRUE(engine::ui::FindByPath(world, "Canvas/JoystickField")->activeInHierarchy());
    EXPECT_TRUE(game::Timer::instance()->isWork);

    // 180 protected steps: nothing hurts (a nextbot may still knock the body about).
    EXPECT_EQ(player.hurtTime, game::Player::kRespawnProtectionSteps);
    for (int f = 0; f < 170; ++f) {
        world.RunFrames(1);
        ASSERT_EQ(player.healthBar.value, 100) << "hurt " << f + 1 << " steps after the respawn";
    }

    int caughtAgain = RunUntil(world, 3000, [&] { return player.isDeath; });
    ASSERT_GE(caughtAgain, 0) << "not caught again in 60 s; health " << player.healthBar.value;
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(controller->playerDeath);
    EXPECT_FALSE(world.log().Contains("Error:"));
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, CaughtTwice, ::testing::Values("Yard", "Building", "Maze"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
