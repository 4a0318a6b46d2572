// The player's physics step. Its order matters: several values are read before they are
// recomputed, and the head bob and footsteps use the recomputed ones in between.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "game/common/IGameRules.h"
#include "game/player/JoystickController.h"
#include "game/player/Player.h"
#include "game/player/PlayerCameraTransform.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSounds.h"

namespace game {

using engine::Vector3;

namespace {
// A fixed factor rather than the step length, so take-off speed doesn't depend on the physics
// rate: a jumpForce of 300 gives 5.
constexpr float kJumpScale = 1.0f / 60.0f;
constexpr int kRegenerationCeiling = 99;
constexpr int kOpaqueVignetteHealth = 20;
// Doubles as the landing threshold: a resting body sits exactly at this value, so OnFall isn't
// called again on each grounded step.
constexpr float kGroundedGravity = -0.1f;
constexpr float kTerminalFall = -50.0f;
constexpr float kRunLockStamina = 0.3f;
constexpr float kFlyingSpeedFactor = 5.0f;
constexpr float kKickDecayTime = 0.1f;
}  // namespace

void Player::FixedUpdate() {
    const float dt = world().time().fixedDeltaTime;
    const bool controlling = IsControlling();
    // Freezing skips everything below, including regeneration, the death check and the microphone
    // countdown.
    if (isFreezing) return;

    if (transform().position().y < undergroundlevel)
        if (PlayerController* pc = PlayerController::instance(world())) pc->TeleportPlayerRandom();

    StepRegeneration(dt);
    StepGroundContact();
    StepJump();
    StepDeath();
    StepVignette(dt);
    // Counts physics steps, not seconds.
    if (hurtTime >= 1) hurtTime -= 1;
    // Both speeds still hold the previous step's results here. Measured 2 against a moving speed
    // of 4 gives 0.5, capped by willSpeed; the zero test avoids a division by zero.
    cleanSpeed = movingSpeed != 0.0f ? std::min(vectorSpeed / movingSpeed, willSpeed) : 0.0f;
    StepSpeedAndStamina(controlling);
    // Must follow the speed step, which assigns movingSpeed afresh; the crouch factor would
    // otherwise be overwritten.
    if (isCrouch) StepCrouchHeadroom();
    StepMeasuredSpeed(dt);
    StepMove(controlling, dt);
    StepMicrophone(dt);
}

void Player::StepRegeneration(float dt) {
    // Only a living body above 0 regenerates: a lethal hit is never undone before the death
    // check of the same step.
    if (isDeath || healthBar.value <= 0 || healthBar.value > kRegenerationCeiling) return;
    _hpRegenerationSpeed -= dt;
    if (_hpRegenerationSpeed <= 0.0f) {
        healthBar.AddValue(1);
        // The value is the seconds between points, so a larger one heals more slowly. The
        // overshoot below zero is dropped.
        _hpRegenerationSpeed = hpRegenerationSpeed;
    }
}

void Player::StepGroundContact() {
    auto* cc = playerCharacterController.get();
    isGrounded = cc && cc->isGrounded();
    // Listeners hear only changes of contact, not every step. Without a controller the body counts
    // as airborne.
    if (isGrounded != lastGrounded) {
        lastGrounded = isGrounded;
        onGrounded(isGrounded);
    }
}

void Player::StepJump() {
    // With bunnyhop enabled a jump needs movement input; without it, a standing jump works too.
    if (!isGrounded || !isJumping || !(willSpeed > 0.0f || !enableBunnyhop)) return;
    // Replaces the vertical speed instead of adding to it. StepMove still sees the body as
    // grounded in this step, but leaves any value above kGroundedGravity alone.
    playerGravity = jumpForce * kJumpScale;
    onJump();
    if (!isCrouch)
        if (auto* s = playerSounds.get()) s->PlayJumpClip();
    if (!enableBunnyhop) {
        // Releases the latched button and, through the player, isJumping. Without a joystick
        // the latch is released here so one press still gives one jump.
        if (auto* j = scr_JoystickController.get())
            j->UpButton();
        else
            isJumping = false;
    }
}

void Player::StepDeath() {
    // isDeath keeps onDeath from firing again while health stays at 0.
    if (healthBar.value == 0 && !isDeath) {
        isDeath = true;
        onDeath();
    }
}

void Player::StepVignette(float dt) {
    const int h = healthBar.value;
    // A flash length of 0 has no flash to show: the tint takes its faded value.
    auto flash = [this] { return hitTime > 0.0f ? _hitTime / hitTime : 0.0f; };
    engine::Color c;
    // In this branch the hit timer doesn't run down, so the red holds until health is back to 20.
    if (h < kOpaqueVignetteHealth) {
        c = {flash(), 0, 0, 1};
    } else {
        if (_hitTime > 0.0f) _hitTime = std::max(0.0f, _hitTime - dt);
        // Opacity grows with damage: 0.5 at health 100, 0.75 at 50 and 0.9 at 20.
        c = {flash(), 0, 0, 0.5f + 0.5f * (1.0f - static_cast<float>(h) / 100.0f)};
    }
    if (auto* img = vingete.get()) img->color = c;
}

void Player::StepSpeedAndStamina(bool controlling) {
    JoystickController* joy = scr_JoystickController.get();
    if (isRuning) {
        DecreaseStamina();
        if (willSpeed == 0.0f) {
            IncreaseStamina();
        } else if (bunnyhopMultiplier < maxBunnyhopMultiplier && (isJumping || controlling)) {
            bunnyhopMultiplier += bunnyhopIncreaseAcceleration;
        }
        if (stamina < 0.0f) {
            // The joystick's run lock is on by now, so this switches running off.
            if (joy)
                joy->SpeedUpButton();
            else
                isRuning = false;
        }
        movingSpeed = runSpeed * speedMultiplier * bunnyhopMultiplier;
    } else {
        movingSpeed = walkSpeed * speedMultiplier;
        IncreaseStamina();
    }
    // movingSpeed has already used the old multiplier, so losing the bonus slows the body only
    // from the next step.
    if (willSpeed == 0.0f || (!isJumping && !controlling) || !isRuning) bunnyhopMultiplier = 1.0f;
    // Set after the exhaustion check, so the lock comes on while stamina is still between 0 and
    // 0.3, before running is forced off.
    if (joy) joy->lockSpeedUpButton = stamina < kRunLockStamina;
}

void Player::StepCrouchHeadroom() {
    auto& physics = world().Service<engine::PhysicsWorld>();
    const Vector3 pos = transform().position();
    const Vector3 up = transform().up();
    // The same ten radii that give the standing controller its height, so the rays cover the space
    // needed to stand up.
    const float length = 10.0f * playerRadius;
    bool blocked = false;
    // Rays rise from the four corners around the feet. One hit is enough to disable the crouch
    // button, which keeps the player from standing up into a ceiling.
    for (int i = -1; i <= 1; i += 2) {
        for (int k = -1; k <= 1; k += 2) {
            Vector3 origin = pos + Vector3{i * playerRadius, 0.0f, k * playerRadius};
            if (physics.Raycast(origin, up, length)) {
                blocked = true;
                break;  // the first hit of this i skips its other ray
            }
        }
    }
    if (auto* joy = scr_JoystickController.get())
        joy->OnEnableButton(!blocked, JoystickController::kCrouchButton, joy->disabledButtonColor);
    movingSpeed *= crouchSpeed;
}

void Player::StepMeasuredSpeed(float dt) {
    const Vector3 pos = transform().position();
    // Measured before this step's move, so it covers the previous move and any teleport since
    // then.
    vectorSpeed = Vector3::Distance(lastPosition, pos) / dt;
    // Follows a drop at once but climbs back by only fallDelta per second: from 2 to 10 with a
    // fallDelta of 4 takes about two seconds.
    if (vectorSpeed < fallVectorSpeed)
        fallVectorSpeed = vectorSpeed;
    else if (vectorSpeed > fallVectorSpeed)
        fallVectorSpeed += fallDelta * dt;
    lastPosition = pos;
}

void Player::StepMove(bool controlling, float dt) {
    engine::Transform& body = transform();
    const Vector3 input{movingSpeed * moveX, 0.0f, movingSpeed * moveZ};
    Vector3 d;
    if (isFlying) {
        // The body flies where the camera looks.
        engine::Quaternion look = camPos ? camPos->transform().rotation() : body.rotation();
        d = look * input * dt;
        playerGravity = 0.0f;
        // Reaches movingSpeed only in the next step, as this step's speed is already computed.
        speedMultiplier = kFlyingSpeedFactor * defaultSpeedMultiplier;
    } else {
        speedMultiplier = defaultSpeedMultiplier;
        // Only the yaw is used, so a tilted body doesn't push the walk into the ground or the air.
        d = engine::Quaternion::Euler(0, body.eulerAngles().y, 0) * input * dt;
        if (isGrounded) {
            touchCeling = false;
            // True only when the body arrives with real falling speed, so this marks the landing.
            if (playerGravity < kGroundedGravity) {
                playerGravity = kGroundedGravity;
                OnFall();
            }
        } else if (playerGravity > kTerminalFall) {
            playerGravity -= playerGravityMultiplier * dt;
        }
    }

    Vector3 h;
    // On the ground the body moves by the previous step's displacement, one step behind the input.
    // In the air moovingVelocity stays frozen at its take-off value and is blended with the input:
    // 0.1 with no input and an airControlMultiplier of 0.25 leaves 0.075. Floating follows the
    // ground rule.
    const Vector3 m = moovingVelocity;
    if (isGrounded || isFloating) {
        h = m;
        moovingVelocity = d;
    } else {
        h = m * (1.0f - airControlMultiplier) + d * airControlMultiplier;
    }

    auto& physics = world().Service<engine::PhysicsWorld>();
    const Vector3 up = body.up();
    const Vector3 probeOrigin = body.position() + up * playerRadius;
    // Starting one radius above the feet, the downward ray ends one radius below them.
    const float probeLength = 2.0f * playerRadius;
    engine::RaycastHit hit;
    if (physics.Raycast(probeOrigin, -up, probeLength, hit))
        if (auto* s = playerSounds.get()) s->surface = hit.tag();
    // Ladders are trigger volumes in front of their wall, so this probe sees triggers.
    if (physics.Raycast(probeOrigin, body.forward(), probeLength, hit, engine::Layers::DefaultRaycastLayers,
                        true)) {
        const std::string& tag = hit.tag();
        // While controlling, only a NextbotLadder counts, and only in game mode 1 or with
        // climbAsNB set; otherwise both tags do.
        bool climbable = controlling ? tag == "NextbotLadder" && (RunningGameMode(world()) == 1 || climbAsNB)
                                     : tag == "Ladder" || tag == "NextbotLadder";
        // Overrides gravity and a jump made in this step: forward input climbs, backward descends,
        // and none holds the body in place.
        if (climbable) playerGravity = moveZ * ladderClimbingMultiplier;
    }

    auto* cc = playerCharacterController.get();
    // h and flyingVelocity are already distances per step, while playerGravity is a speed and
    // needs dt. A viscosityMultiplier of 0.1 leaves 90% of the sum.
    const Vector3 displacement =
        (h + flyingVelocity + up * playerGravity * dt) * (1.0f - viscosityMultiplier);
    engine::CollisionFlags flags = cc ? cc->Move(displacement) : engine::CollisionFlags{};
    if (!cc) body.SetPosition(body.position() + displacement);

    // At a step of 0.02 s a kick keeps 80% each step; a step of 0.1 s or longer ends it at once.
    flyingVelocity = flyingVelocity * (1.0f - engine::Mathf::Clamp01(dt / kKickDecayTime));

    // Needs contact above and nowhere else. The flag limits this to once until the next landing,
    // and the reset ends the rise immediately.
    if (flags == engine::CollisionFlags::Above && !touchCeling) {
        touchCeling = true;
        playerGravity = kGroundedGravity;
    }
}

void Player::StepMicrophone(float dt) {
    if (microTime <= 0.0f) return;
    microTime -= dt;
    JoystickController* j = JoystickController::instance(world());
    if (auto* img = microImage.get(); img && j) {
        // The 0.1 offset holds the enabled colour for the first tenth of the countdown, and
        // halfway through t is 0.4. The fade stops near 0.9, so the expiry branch sets the final
        // colour itself.
        float t = engine::Mathf::Clamp01(1.0f - microTime / kMicroHold - 0.1f);
        img->color = engine::Color::Lerp(j->enabledButtonColor, j->disabledButtonColor, t);
    }
    if (microTime <= 0.0f) {
        SetVoice(false);
        // An exact zero makes the early return skip later steps, so the voice is switched off once
        // per countdown.
        microTime = 0.0f;
        if (auto* img = microImage.get(); img && j) img->color = j->disabledButtonColor;
    }
}

}  // namespace game
