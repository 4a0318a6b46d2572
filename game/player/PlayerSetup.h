#pragma once
// The player of every map scene: the body "Player" (character controller, Player,
// PlayerSounds, PlayerHeadBob, the named-sound source, the camera mount with the camera
// "Main Camera", its listener and the flashlight "FL") and its controls in the scene canvas
// (the joystick field "JoystickField", jump, crouch and run buttons, the look area
// "Camera Field", the stamina bar, the health, famine and thirst texts, the damage vignette,
// the flashlight button, the console line, and the controls of playing as a nextbot: its
// picture "NBIcon", its sound button "NextbotSoundButton", "SwitchNextbotButton" and the
// microphone "MicrophoneButton", all hidden until they are needed).
//
// SetUpPlayer needs the map (the marker group "RespawnPoints", when present: the body
// starts on its first marker) and the canvas (ctx.canvas; without one the body is made
// without controls). The player controller's set-up runs after it and finds "Player".
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/common/MapSceneContext.h"

namespace game {

class Player;

// The scene values of the body. The component's own defaults (no gravity, a medium that
// stops every move, a jump of 2.5 / 60 units per second, a landing tracker that can never
// reach the landing sound's threshold) leave a body that cannot move; these make it play.
struct PlayerTuning {
    // Gravity in units per second squared: a little stronger than the Earth's so jumps feel
    // snappy (0.6 s in the air) rather than floaty.
    static constexpr float playerGravityMultiplier = 15.0f;
    // A jump starts at jumpForce / 60 = 5.33 units per second; with the gravity above and the
    // 0.02 s step that peaks at 1.0 unit (v^2 / 2g = 0.95 plus half a step of rise).
    static constexpr float jumpForce = 320.0f;
    // No drag: the movement step moves exactly as computed.
    static constexpr float viscosityMultiplier = 0.0f;
    // The landing tracker rises at 30 units per second per second, faster than the gravity,
    // so it keeps up with a free fall; landings faster than 6 units per second play the
    // landing sound: drops of 2 units and more and running jumps, not walking jumps.
    static constexpr float fallDelta = 30.0f;
    // Two units per second up or down a ladder.
    static constexpr float ladderClimbingMultiplier = 2.0f;
    // The capsule: as wide as the probe-ray offset, so the headroom rays pass outside it.
    static constexpr float controllerRadius = 0.17f;
    static constexpr float stepOffset = 0.3f;
    static constexpr float slopeLimit = 45.0f;
};

// Applies PlayerTuning to a body.
void ApplyPlayerTuning(Player& player);

// Builds the body "Player" at `position` (yaw 0); returns its object.
engine::GameObject* CreatePlayerBody(engine::World& world, engine::Vector3 position);
// Builds the controls inside `canvas` and links them to the body.
void CreatePlayerControls(engine::World& world, engine::GameObject& canvas, engine::GameObject& player);

void SetUpPlayer(MapSceneContext& ctx);

}  // namespace game
