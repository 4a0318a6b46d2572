#pragma once
// A small map scene for the death and respawn tests, built the way the map scene builds it:
// a floor, a bare player body (no character controller), the player controller with two
// respawn points (or none), the timer, the online state and the noise overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"
#include "game/common/Content.h"
#include "game/common/MapSceneContext.h"
#include "game/multiplayer/NetworkSetup.h"
#include "game/nextbots/ScreenNoise.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerControllerSetup.h"
#include "game/player/RagDoll.h"
#include "game/world/Timer.h"
#include "game/world/TimerSetup.h"
#include "tests/support/TestWorld.h"

namespace death_test {

// The respawn points of the fixture map, high enough that the rag doll falls freely.
inline const std::vector<engine::Vector3>& Points() {
    static const std::vector<engine::Vector3> points{{6, 4, 2}, {-3, 4, 7}};
    return points;
}

struct DeathScene : nbtest::QuietWorld {
    game::Player* player = nullptr;
    game::PlayerController* controller = nullptr;
    game::Timer* timer = nullptr;
    game::ScreenNoise* noise = nullptr;

    explicit DeathScene(bool withRespawnPoints = true, float respawnTime = 5.0f, bool start = true) {
        game::SetContentRoot(world, NB_CONTENT_DIR);
        engine::GameObject* floor = world.CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};

        game::MapSceneContext ctx{world, "Test map", nullptr, {}, nullptr};
        if (withRespawnPoints) {
            for (std::size_t i = 0; i < Points().size(); ++i) {
                engine::GameObject* mark = world.CreateGameObject("Respawn " + std::to_string(i));
                mark->transform().SetPosition(Points()[i]);
                ctx.markers["RespawnPoints"].push_back(mark);
            }
        }
        ctx.canvas = &engine::ui::CreateCanvas(world, "Canvas", 0, {1280, 720})->gameObject();

        engine::GameObject* body = world.CreateGameObject("Player");
        body->transform().SetPosition({0, 10, 0});
        player = body->AddComponent<game::Player>();
        player->healthBar.SetValue(game::Player::kFullHealth);

        world.CreateGameObject("JoystickField");  // a control of the living view
        game::SetUpPlayerController(ctx);
        controller = world.Find("Player Controller")->GetComponent<game::PlayerController>();
        controller->respawnTime = respawnTime;
        controller->explosionForce = 100.0f;
        game::SetUpTimer(ctx);
        timer = world.Find("Canvas/Timer")->GetComponent<game::Timer>();
        noise = world.CreateGameObject("Noise")->AddComponent<game::ScreenNoise>();
        game::SetUpNetwork(ctx);
        if (start) world.RunFrames(1);  // everything starts
    }

    engine::GameObject* RespawnScreen() const { return controller->respawnCanvas.get(); }
    engine::GameObject* Doll() const { return controller->playerRigdoll.get(); }
    bool AtRespawnPoint() const {
        for (const engine::Vector3& p : Points())
            if (engine::Vector3::Distance(player->transform().position(), p) < 1e-4f) return true;
        return false;
    }
    // Dies the way the game does: health runs out and the next physics step raises the event.
    void Die() {
        player->Kill();
        world.RunFrames(1);
        ASSERT_TRUE(player->isDeath);
    }
};

}  // namespace death_test
