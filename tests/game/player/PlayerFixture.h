#pragma once
// A small test map for the player: a wide "Grass" floor, a "Wood" platform and an untagged
// one beside it, a wall, a low ceiling (crouch height fits under it, standing does not) and
// a ladder tagged "Ladder", with the player body of the map scenes standing on the floor.
// With controls, the scene canvas holds the player's on-screen controls as well.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/common/Content.h"
#include "game/common/IGameRules.h"
#include "game/player/JoystickController.h"
#include "game/player/Player.h"
#include "game/player/PlayerCamera.h"
#include "game/player/PlayerCameraTransform.h"
#include "game/player/PlayerHeadBob.h"
#include "game/player/PlayerSetup.h"
#include "game/player/PlayerSounds.h"
#include "tests/support/TestWorld.h"

namespace player_test {

// Places of the fixture (floor top at y = 0).
inline constexpr engine::Vector3 kStart{0, 0, 0};
inline constexpr engine::Vector3 kUnderCeiling{-10, 0, 0};  // ceiling underside at 1.0
inline constexpr engine::Vector3 kAtLadder{10, 0, 4.7f};    // facing the ladder (+z)
inline constexpr engine::Vector3 kOnWood{70, 0, 0};
inline constexpr engine::Vector3 kOnUntagged{70, 0, 20};

// A fixed running game mode, in place of the world settings.
class FixedGameRules : public engine::Component, public game::IGameRules {
public:
    NB_TYPENAME(FixedGameRules)
    explicit FixedGameRules(int mode) : mode(mode) {}
    int RunningGameMode() const override { return mode; }
    int mode;
};

struct PlayerScene : nbtest::QuietWorld {
    engine::GameObject* body = nullptr;
    game::Player* player = nullptr;
    engine::CharacterController* cc = nullptr;
    game::PlayerSounds* sounds = nullptr;
    game::PlayerHeadBob* bob = nullptr;
    game::PlayerCameraTransform* mount = nullptr;
    engine::GameObject* canvas = nullptr;
    game::JoystickController* joystick = nullptr;
    game::PlayerCamera* look = nullptr;
    engine::BoxCollider* ladder = nullptr;

    // Runs the scene in game mode `mode` as the world settings would.
    void SetGameMode(int mode) {
        world.SetSingleton<game::IGameRules>(
            world.CreateGameObject("Rules")->AddComponent<FixedGameRules>(mode));
    }

    explicit PlayerScene(bool withControls = false, engine::Vector3 at = kStart) {
        game::SetContentRoot(world, NB_CONTENT_DIR);
        Box("Floor", {0, -0.5f, 0}, {120, 1, 120}, "Grass");
        Box("Wood platform", {70, -0.5f, 0}, {10, 1, 10}, "Wood");
        Box("Plain platform", {70, -0.5f, 20}, {10, 1, 10}, "Untagged");
        Box("Wall", {0, 2, -20}, {20, 4, 1}, "Untagged");
        Box("Ceiling", {-10, 1.25f, 0}, {4, 0.5f, 4}, "Untagged");
        ladder = Box("Ladder", {10, 2, 5}, {2, 4, 0.2f}, "Ladder");

        if (withControls) canvas = &engine::ui::CreateCanvas(world, "Canvas", 0, {1280, 720})->gameObject();
        body = game::CreatePlayerBody(world, at);
        if (canvas) game::CreatePlayerControls(world, *canvas, *body);
        player = body->GetComponent<game::Player>();
        cc = body->GetComponent<engine::CharacterController>();
        sounds = body->GetComponent<game::PlayerSounds>();
        bob = body->GetComponent<game::PlayerHeadBob>();
        mount = player->camPos.get();
        if (canvas) {
            joystick = world.Find("Canvas/JoystickField")->GetComponent<game::JoystickController>();
            look = world.Find("Canvas/Camera Field")->GetComponent<game::PlayerCamera>();
        }
        world.RunFrames(10);  // everything starts and the body settles on the floor
    }

    engine::BoxCollider* Box(const std::string& name, engine::Vector3 center, engine::Vector3 size,
                             const std::string& tag) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->SetTag(tag);
        go->transform().SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->Rebuild();  // the box woke with the default size when it was added
        return box;
    }

    engine::Vector3 Feet() const { return body->transform().position(); }
    void Steps(int n) { world.RunFrames(n); }
    // Teleports and lets the body settle on the ground there.
    void PlaceAt(engine::Vector3 at, int settle = 5) {
        player->Teleport(at, 0);
        player->lastPosition = at;
        Steps(settle);
    }
};

// Counts the plays on an audio source: each Play restarts the clip, so its time drops (the
// fixture's clips are long enough never to end between two steps).
struct PlayCounter {
    engine::AudioSource* source;
    float lastTime = -1.0f;
    int plays = 0;
    bool Poll() {
        bool played = source->isPlaying() && source->time() < lastTime;
        if (source->isPlaying() && lastTime < 0.0f) played = true;
        lastTime = source->isPlaying() ? source->time() : -1.0f;
        plays += played;
        return played;
    }
};

}  // namespace player_test
