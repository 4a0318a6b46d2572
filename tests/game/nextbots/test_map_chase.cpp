// On a shipped map: the scene set-up spawns the chosen nextbots at the map's nextbot respawn
// points and they reach and hurt a player standing at one of its respawn points.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/map/MapLoader.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/common/Content.h"
#include "game/common/MapSceneContext.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsController.h"
#include "game/nextbots/NextbotsManager.h"
#include "game/nextbots/NextbotsSetup.h"
#include "game/nextbots/ScreenNoise.h"
#include "game/player/Player.h"

namespace {

// The test goes through the same set-up calls as a map scene, then lets the simulation run until
// the standing player loses health. The two fatal checks on the map data come first because later
// lines take the first respawn position and loop over the markers.
TEST(MapChase, ThreeNextbotsOnTheYardCatchAStandingPlayer) {
    engine::World world;
    engine::WorldScope scope(world);
    world.log().SetEchoToStderr(false);
    game::SetContentRoot(world, NB_CONTENT_DIR);

    engine::MapLoadResult map;
    ASSERT_TRUE(engine::MapLoader::Load(world, std::string(NB_CONTENT_DIR) + "/maps/Yard.gltf", map));
    game::MapSceneContext ctx{world, "Yard", map.root, {}, nullptr};
    // Set-up code looks markers up by group name, so the groups have to be in the context before
    // SetUpNextbots runs.
    for (const auto& [name, group] : map.groups) ctx.markers[name] = group.markers;
    ASSERT_FALSE(ctx.Markers("NextbotRespawnPoints").empty());
    const auto* spawns = map.Group("RespawnPoints");
    ASSERT_TRUE(spawns && !spawns->positions.empty());

    engine::GameObject* playerGo = world.CreateGameObject("Player");
    playerGo->SetTag("Player");
    playerGo->transform().SetPosition(spawns->positions.front());
    auto* body = playerGo->AddComponent<engine::CapsuleCollider>();  // the body the sight ray meets
    body->radius = 0.3f;
    body->height = 1.7f;
    body->center = {0, 0.85f, 0};
    // The capsule's dimensions were changed after it was added, so its shape has to be rebuilt to
    // match them.
    body->Rebuild();
    auto* player = playerGo->AddComponent<game::Player>();
    player->healthBar.value = 100;

    ASSERT_TRUE([&] {
        std::string error;
        return game::ParseNextbotsOption(world, "1:3", error);
    }());
    game::SetUpNextbots(ctx);
    game::SetUpNoise(ctx);
    EXPECT_FALSE(world.log().Contains("Error"));

    world.RunFrames(2);
    auto* controller = game::NextbotsController::instance();
    ASSERT_NE(controller, nullptr);
    // A fatal check, because the loop below would pass without testing anything if the list were
    // empty.
    ASSERT_EQ(controller->nextbots.size(), 3u);
    for (auto& nb : controller->nextbots) {
        bool atSpawn = false;
        for (engine::GameObject* m : ctx.Markers("NextbotRespawnPoints"))
            atSpawn = atSpawn ||
                      engine::Vector3::Distance(m->transform().position(), nb->transform().position()) < 2.0f;
        EXPECT_TRUE(atSpawn) << nb->gameObject().name();
    }
    ASSERT_NE(game::ScreenNoise::instance(), nullptr);
    EXPECT_FALSE(game::ScreenNoise::instance()->gif.empty());

    // Up to a minute of game time for the first hit.
    int frames = 0;
    // Health is read every 10 frames, so the reported time can be up to 9 frames late. The limit
    // of 3000 frames at 0.02 s is 60 s.
    while (player->healthBar.value == 100 && frames < 3000) {
        world.RunFrames(10);
        frames += 10;
    }
    EXPECT_LT(player->healthBar.value, 100) << "not caught in " << frames * 0.02f << " s";
}

}  // namespace
