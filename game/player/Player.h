#pragma once
// The local first-person player's body in a map scene (the object "Player"): health,
// stamina, famine and thirst, the movement state the joystick sets, knock-back, noise and
// camera shake from nextbots and remote players, the flags other code switches (freeze,
// god mode, infinite stamina, bunny hop, the controlled nextbot) and the action events
// that the player controller, the pick-ups and the local avatar follow.
//
// Each physics step (FixedUpdate, PlayerMovement.cpp) the body regenerates, detects death,
// colours the vignette, walks, runs, crouches, flies, jumps, bunny-hops and climbs on its
// character controller, applies gravity, knock-back and drag, spends and restores stamina,
// locks the run and crouch buttons, probes the ground surface and counts down the
// microphone hold. Every link to a scene element may be empty: the step then skips what
// needs it (a scene without a joystick, or a test).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSingleton.h"
#include "game/common/IScreenNoise.h"
#include "game/player/IJoystickContrillable.h"
#include "game/player/IPlayer.h"
#include "game/player/PlayerBar.h"

namespace engine {
class CharacterController;
class GameObject;
class Image;
class Light;
class RawImage;
class RectTransform;
class Text;
class Texture;
}  // namespace engine

namespace game {

class JoystickController;
class PlayerCameraTransform;
class PlayerConsoleLine;
class PlayerHeadBob;
class PlayerSounds;

using OnPlayerAction = engine::Event<>;
using OnPlayerActionBool = engine::Event<bool>;
using OnPlayerActionInt = engine::Event<int>;

class Player : public engine::Component,
               public engine::SceneSingleton<Player>,
               public IJoystickContrillable,
               public IPlayer {
public:
    NB_TYPENAME(Player)
    NB_METHODS(Player, engine::Component, {"MiddleButton", &Player::MiddleButton}, {"Kill", &Player::Kill},
               {"Respawn", &Player::Respawn}, {"Freeze", &Player::Freeze}, {"Unfreeze", &Player::Unfreeze},
               {"ToggleCNBSound", &Player::ToggleCNBSound})

    static constexpr float walkSpeed = 3.6f;
    static constexpr float runSpeed = 6.0f;
    static constexpr float crouchSpeed = 0.3f;
    static constexpr float cameraHeight = 0.888f;
    // Health is full at 100; regeneration runs at or below 99.
    static constexpr int kFullHealth = 100;
    static constexpr int kRespawnProtectionSteps = 180;
    static constexpr float kMicroHold = 3.0f;

    // Found by the one rule of scene singletons (engine/core/SceneSingleton.h): the
    // registered one, else the component of the object "Player".
    static constexpr const char* kSingletonObject = "Player";

    float defaultSpeedMultiplier = 1.0f;
    float speedMultiplier = 1.0f;
    bool enableBunnyhop = false;
    float maxBunnyhopMultiplier = 3.0f;
    float bunnyhopMultiplier = 1.0f;
    float bunnyhopIncreaseAcceleration = 0.008f;
    float ladderClimbingMultiplier = 1.0f;
    float viscosityMultiplier = 1.0f;
    float airControlMultiplier = 1.0f;
    float moveX = 0.0f;
    float moveZ = 0.0f;
    float willSpeed = 0.0f;
    float vectorSpeed = 0.0f;
    float fallVectorSpeed = 0.0f;
    float fallDelta = 0.01f;
    float cleanSpeed = 0.0f;
    float movingSpeed = 0.0f;
    float stamina = 1.0f;
    bool isRuning = false;
    engine::Ref<engine::CharacterController> playerCharacterController;
    float playerGravity = 0.0f;
    float playerGravityMultiplier = 0.0f;
    engine::Vector3 moovingVelocity{};
    engine::Vector3 flyingVelocity{};
    engine::Vector3 lastPosition{};
    engine::Ref<JoystickController> scr_JoystickController;
    engine::Ref<engine::GameObject> staminaBar;
    bool isGrounded = false;
    bool isCrouch = false;
    bool isFlying = false;
    bool isFloating = false;
    engine::Ref<PlayerSounds> playerSounds;
    engine::Ref<PlayerHeadBob> scr_PlayerHeadBob;
    bool isJumping = false;
    float jumpForce = 2.5f;
    engine::Ref<PlayerConsoleLine> consoleA;
    engine::Ref<engine::Image> vingete;
    float hitTime = 1.0f;
    float _hitTime = 0.0f;
    engine::Ref<engine::Text> consoleT;
    float hpRegenerationSpeed = 1.0f;
    float _hpRegenerationSpeed = 1.0f;
    float playerRadius = 0.17f;
    engine::Ref<PlayerCameraTransform> camPos;
    PlayerBar healthBar;
    engine::Ref<engine::GameObject> healthPanel;
    PlayerBar famineBar;
    PlayerBar thirstBar;
    int hurtTime = 0;
    bool godMode = false;
    bool infinityStamina = false;
    bool isDeath = false;
    bool famineEnabled = true;
    bool thirstEnabled = true;
    bool isFreezing = false;
    OnPlayerActionBool onFLToggle;
    OnPlayerActionBool onCrouch;
    OnPlayerActionBool onGrounded;
    OnPlayerActionInt onHealthChanged;
    OnPlayerAction onFall;
    OnPlayerAction onDeath;
    OnPlayerAction onRespawn;
    OnPlayerAction onJump;
    // The interface texts' localizer; called by name ("Setlocalization") so that a scene
    // without one, or before it exists, simply skips it.
    engine::Ref<engine::Component> localization;
    engine::Ref<engine::Light> FL;
    engine::Ref<engine::GameObject> controlableNextbot;
    bool climbAsNB = false;
    engine::Ref<engine::GameObject> switchNextbot;
    engine::Ref<engine::Image> toggleSoundNextbot;
    std::array<std::shared_ptr<engine::Texture>, 2> toggleSoundNextbotSprite{};  // off, on
    engine::Ref<engine::RawImage> NBIcon;
    bool touchCeling = false;
    float undergroundlevel = -5.0f;
    bool lastGrounded = false;
    float microTime = 0.0f;
    engine::Ref<engine::Image> microImage;

    void Start() override;
    void FixedUpdate() override;

    // ---- IJoystickContrillable ----
    void UpButton(bool status) override;
    void MiddleButton() override;           // stand up
    void DownButton(float force) override;  // crouch
    void SpeedUpButton(bool isSpeedUp) override;
    void LinkJoyStick(JoystickController* joystick) override;
    void Move(float moveX, float moveZ, float willSpeed) override;

    // ---- IPlayer ----
    void Kick(engine::Vector3 force) override;
    void Hurt(int hurt, int hurtTime) override;
    void AddNoise(float noise) override;
    void Shake(engine::Vector3 force) override;
    bool IsDeath() override { return isDeath; }
    engine::GameObject* GO() override { return &gameObject(); }

    // ---- Health, bars and life ----
    void Heal(int heal);
    void Eat(int eat);
    void Drink(int drink);
    void Kill();
    void Respawn();
    void DecreaseStamina();
    void IncreaseStamina();
    void OnFall();

    // ---- Position, speed and flags ----
    void Teleport(engine::Vector3 pos, float rotY);
    void Freeze() { isFreezing = true; }
    void Unfreeze() { isFreezing = false; }
    void SetPlayerSpeed(float value);
    void SetPlayerViscosity(float value) { viscosityMultiplier = value; }
    void OnFlying(bool fly) { isFlying = fly; }
    void ChangeMass(float weight);

    // ---- Interface controls ----
    void ToggleFL(bool value);
    void ToggleCNBSound();
    void CNBSoundButton(bool adEnabled);
    void EnableMicro(bool m);
    void printConsole(const std::string& text);

    bool IsControlling() const { return static_cast<bool>(controlableNextbot); }

private:
    // The movement step's parts, in the order the step runs them.
    void StepRegeneration(float dt);
    void StepGroundContact();
    void StepJump();
    void StepDeath();
    void StepVignette(float dt);
    void StepSpeedAndStamina(bool controlling);
    void StepCrouchHeadroom();
    void StepMeasuredSpeed(float dt);
    void StepMove(bool controlling, float dt);
    void StepMicrophone(float dt);

    void UpdateStaminaBar();
    // Sets the camera mount's base position and the head bob's centre to height `y`.
    void SetCameraBase(float y);
    void SetVoice(bool on);

    engine::Ref<engine::RectTransform> staminaRect;
    engine::Ref<engine::Image> staminaImage;
    // The screen-noise overlay AddNoise last found, and the World's singletons version then.
    engine::Ref<IScreenNoise> noiseOverlay;
    std::uint64_t noiseOverlayVersion = 0;
};

}  // namespace game
